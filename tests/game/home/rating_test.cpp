/*
 * Drives a TriggerChecker through flags that its conditions capture by reference, so flipping a
 * flag changes the next check. Global conditions gate everything; then one trigger at most fires
 * per check.
 */
#include <gtest/gtest.h>

#include "game/home/rating/trigger_checker.h"

namespace tarvo {
namespace {

TEST(TriggerChecker, EveryGlobalConditionGatesAndTheFirstHoldingTriggerFires) {
  std::vector<std::string> fired;
  bool enoughBattles = false;
  bool wonLastBattle = true;
  TriggerChecker checker([&] { fired.push_back("rate"); });
  checker.AddGlobalCondition([&] { return enoughBattles; }, "Sufficient Battles");
  checker.AddTrigger(
      false, [] { return false; }, "never");
  checker.AddTrigger(
      true, [&] { return wonLastBattle; }, "Won last battle");
  // Not repeatable, and content with one of its conditions.
  TriggerData once(false, true, "any of two");
  once.AddCondition([] { return false; });
  once.AddCondition([] { return true; });
  checker.AddTrigger(once);

  EXPECT_FALSE(checker.CheckTriggers()) << "a global condition fails";
  enoughBattles = true;
  // `once` holds here too, but the repeatable trigger before it fires first, so `once` is not
  // spent until wonLastBattle turns false.
  EXPECT_TRUE(checker.CheckTriggers());
  EXPECT_TRUE(checker.CheckTriggers()) << "a repeatable trigger stays";
  EXPECT_EQ(checker.Triggers.size(), 3u);
  wonLastBattle = false;
  EXPECT_TRUE(checker.CheckTriggers()) << "one condition of several";
  EXPECT_FALSE(checker.CheckTriggers()) << "a trigger that is not repeatable fires once";
  EXPECT_EQ(fired.size(), 3u);
  EXPECT_TRUE(TriggerData(false, false).Check()) << "a trigger without conditions holds";
}

}  // namespace
}  // namespace tarvo
