#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "core/utils/debug_log.h"
#include "core/utils/extensions.h"

namespace tarvocore {
namespace {

enum class Gappy { First = 1, Second = 4, Last = 9 };

TEST(Extensions, StepThroughAnEnumerationInACircle) {
  EXPECT_EQ(Next(Gappy::First), Gappy::Second);
  EXPECT_EQ(Next(Gappy::Last), Gappy::First);
  EXPECT_EQ(Prev(Gappy::First), Gappy::Last);
  EXPECT_EQ(Next(Gappy{5}), Gappy::First);
  EXPECT_EQ(Prev(Gappy{5}), Gappy::Second);
}

TEST(DebugLog, WritesTheInnermostCauseToTheAttachedOutput) {
  std::vector<std::string> lines;
  DebugLog::AttachOutput([&](std::string_view line) { lines.emplace_back(line); });
  try {
    try {
      throw std::runtime_error("cause");
    } catch (...) {
      std::throw_with_nested(std::runtime_error("wrapper"));
    }
  } catch (...) {
    DebugLog::LogException(std::current_exception());
  }
  DebugLog::AttachOutput(nullptr);
  EXPECT_THAT(lines, testing::ElementsAre("Exception: cause"));
}

}  // namespace
}  // namespace tarvocore
