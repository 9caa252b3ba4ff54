/*
 * Checks which icon a reward modifier gets, by how far it falls short of its base.
 */
#include <gtest/gtest.h>

#include "game/social/seasons/season_rewards_popup.h"

namespace tarvo {
namespace {

// 1.5 of 2 is three quarters, so one is missing, as with 0.75 of 1. A negative modifier shows no
// more than three, and a base of 0 gives what 1 does.
TEST(SeasonRewards, AModifierShowsAPieForEachQuarterItFallsShort) {
  const struct {
    float Modifier, Base;
    const char* Icon;
  } cases[] = {
      {0.99f, 1, ""},           {0.75f, 1, "<sprite=3>"}, {0.5f, 1, "<sprite=4>"}, {0.25f, 1, "<sprite=5>"},
      {-0.5f, 1, "<sprite=5>"}, {1.5f, 2, "<sprite=3>"},  {0.5f, 0, "<sprite=4>"},
  };
  for (const auto& [modifier, base, icon] : cases) {
    SCOPED_TRACE(testing::Message() << modifier << " of " << base);
    EXPECT_EQ(SeasonRewardsPopup::ModifierIcon(modifier, base), icon);
  }
}

}  // namespace
}  // namespace tarvo
