/*
 * Runs a waiting step directly in a battle, without a script, and checks that other input is
 * dropped until the awaited turn comes.
 */
#include "game/tutorial/actions/wait_for_input_action.h"
#include "support/battle_test.h"

namespace tarvo {
namespace {

TEST_F(BattleTest, AStepThatWaitsForATurnDropsOtherInputUntilThen) {
  StartBattle();
  WaitForInputTutorialAction step;
  const Answer<> completed;
  Director().StartRoutine(step.ExecuteAction(
      R"({"AllowedInputActions": ["rotateClock"], "WaitForInput": true})", [completed] { completed(); }));

  // A second of this key would land an unguarded pair, as the end shows.
  HoldKey(Key::Down, 1);
  EXPECT_FALSE(completed.HasArrived());
  EXPECT_TRUE(Board(0).IsActiveGemPhase());

  PressKey(Key::X);
  EXPECT_TRUE(completed.HasArrived());
  PressKey(Key::Down);
  WaitUntil([] { return !Board(0).IsActiveGemPhase(); }, "the dropped pair to land", 1);
}

}  // namespace
}  // namespace tarvo
