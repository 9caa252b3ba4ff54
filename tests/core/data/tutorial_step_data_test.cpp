/*
 * Runs tables of good and bad input through the two checks on tutorial data, the text of a gem
 * pair and the numeric board entry.
 */
#include "core/data/tutorial_step_data.h"

#include <gtest/gtest.h>

namespace tarvocore {
namespace {

TEST(TutorialStepData, APairOrABoardEntryIsTakenOnlyWhenTheRefereeCanPlaceIt) {
  // A surplus fifth field is tolerated, a missing fourth is not.
  const std::pair<std::string_view, bool> pairs[] = {
      {"0,0,3,1", true},   {"4,1,2,0", true}, {"1,0,1,0,9", true}, {"5,0,0,0", false},
      {"0,0,-1,0", false}, {"0,0,1", false},  {"a,0,1,0", false},  {"", false},
  };
  for (const auto& [text, isPair] : pairs) {
    SCOPED_TRACE(text);
    EXPECT_EQ(IsTutorialGemPair(text), isPair);
  }

  // 5 and 13 pass where 6 and 14 fail, which fixes both upper bounds.
  const std::pair<TutorialBoardEntry, bool> entries[] = {
      {{2, 0, 1, 0, 0, 3}, true},   {{5, 13, 4, 1, 0, 0}, true}, {{6, 0, 1, 0, 0, 0}, false},
      {{0, 14, 1, 0, 0, 0}, false}, {{0, 0, 7, 0, 0, 0}, false}, {{0, 0, 1, 0, 0, -2}, false},
      {{0, 0, 1, 0, 0}, false},
  };
  for (const auto& [entry, isEntry] : entries) {
    SCOPED_TRACE(testing::PrintToString(entry));
    EXPECT_EQ(IsTutorialBoardEntry(entry), isEntry);
  }
}

}  // namespace
}  // namespace tarvocore
