/*
 * Checks small helpers one at a time: stepping through enumerations, map lookup with a fallback,
 * the over-time type of each ability component, and the logging of nested exceptions.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <map>

#include "core/combat/skill_id.h"
#include "core/data/ability_database_element.h"
#include "core/utils/debug_log.h"
#include "core/utils/extensions.h"

namespace tarvocore {
namespace {

enum class Gappy { First = 1, Second = 4, Last = 9 };

TEST(Extensions, StepThroughAnEnumerationInACircle) {
  EXPECT_EQ(Next(Gappy::First), Gappy::Second);
  EXPECT_EQ(Next(Gappy::Last), Gappy::First);
  EXPECT_EQ(Prev(Gappy::First), Gappy::Last);
  // 5 is no enumerator. The results are those of a value at index -1: one on is 0, First; one back
  // is -2, which wraps among three to 1, Second.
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
      // Has to be called inside a handler, since it attaches the exception being handled, here
      // "cause", to the new one.
      std::throw_with_nested(std::runtime_error("wrapper"));
    }
  } catch (...) {
    DebugLog::LogException(std::current_exception());
  }
  // The attached lambda refers to lines, so it must be detached before lines goes out of scope.
  DebugLog::AttachOutput(nullptr);
  EXPECT_THAT(lines, testing::ElementsAre("Exception: cause"));
}

TEST(Extensions, GetOrDefaultFallsBackOnAMissingKey) {
  const std::map<std::string, int> counts = {{"red", 3}};
  EXPECT_EQ(GetOrDefault(counts, "red"), 3);
  // Without a fallback argument, a missing key gives a zero int.
  EXPECT_EQ(GetOrDefault(counts, "blue"), 0);
  EXPECT_EQ(GetOrDefault(counts, "blue", -1), -1);
}

TEST(Extensions, OnlyLastingComponentsHaveAnOverTimeType) {
  using enum AbilityComponentType;
  using Type = AbilityOverTimeTypes;
  // The last case, 42, stands for a value outside the enumeration, which gives None as well.
  const std::pair<AbilityComponentType, Type> cases[] = {
      {DMG, Type::None},
      {DOT, Type::DamageOverTime},
      {HEAL, Type::None},
      {HOT, Type::HealOverTime},
      {DIS, Type::Stun},
      {DMG_BUFF, Type::DamageBuff},
      {DEF_BUFF, Type::DefenseBuff},
      {HEAL_BUFF, Type::HealBuff},
      {DMGR, Type::None},
      {BLOCK, Type::Block},
      {UNLOCK, Type::Unlock},
      {AbilityComponentType{42}, Type::None},
  };
  for (const auto& [component, expected] : cases) {
    EXPECT_EQ(GetAbilityOverTimeType(component), expected) << static_cast<int>(component);
  }
}

}  // namespace
}  // namespace tarvocore
