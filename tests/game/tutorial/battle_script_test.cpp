/*
 * Plays tutorial scripts written as JSON through a battle and checks what their steps do to the
 * board, the input and the order of the script. Each test boots a script, waits for a step by its
 * id and then reads the local board or the battle director. Waiting steps are released by key
 * presses, by the falling pair or by director hooks that the test raises itself. Each script ends
 * in a wait of 1000 seconds, so that its last step stays current while it is checked.
 */
#include <gmock/gmock.h>

#include "engine/render/sprite_renderer.h"
#include "game/battle/board/gem_border.h"
#include "game/battle/board/gem_manager.h"
#include "game/battle/client/puzzle_client.h"
#include "game/battle/director/battle_manager.h"
#include "game/battle/hud/battle_hud.h"
#include "game/battle/widgets/charged_button.h"
#include "game/board/rules/board_cells.h"
#include "game/board/rules/puzzle_controller.h"
#include "scripted_steps.h"

namespace tarvo {
namespace {

using testing::HasSubstr;
using testing::UnorderedElementsAre;

class BattleScript : public ScriptedSteps {
 protected:
  // Needs a match under way, so the tests first wait for a step that comes after the battle has
  // opened.
  static PuzzleController& LocalBoard() {
    return *BattleManager::instance()->GetPuzzleClient()->GetPuzzleController(0);
  }
  // Null while no pair is falling. The board state owns the data, so a pointer kept by a test
  // serves to tell whether the same pair is still in play.
  static const tarvocore::ActiveGemData* FallingPair() {
    return LocalBoard().CurrentBoardState.ActiveGemData.get();
  }
  void WaitForPair() {
    // A pair can exist before the board takes input, and a key pressed in that gap would be lost.
    WaitUntil([] { return FallingPair() && LocalBoard().AcceptsInput(); }, "a falling pair");
  }
};

// The script passes through fmt::format, so doubled braces stand for single ones and the lone pair
// takes "vekt_01", the key under which the ghost gems are listed.
TEST_F(BattleScript, DealsTheScriptedBoardAndPairsAndHoldsKeysAndFingersToItsMoves) {
  // A new player's team is led by Vekt.
  BootWithScript(fmt::format(R"(
      {{"Id": "a", "Action": "WaitForSeconds", "Value": "2", "NextStepId": "battle"}},
      {{"Id": "battle", "TutorialSequence": 1, "Action": "GoToBattle", "Value": {{"EnemyLoadout": {{"MainCharacterID": "pelva_01"}},
          "GemQueue": {{"Gems": ["0,0,0,0", "2,1,2,0", "7,0"]}}, "BoardState": [[2, 0, 1, 0, 0, 3], [3, 0, 1, 1, 0, 0], [9, 0, 0, 0, 0, 0]],
          "ShowMinimap": false}}, "NextStepId": "b"}},
      {{"Id": "b", "TutorialSequence": 1, "Action": "ContinueToBattle", "Value": "False", "NextStepId": "c"}},
      {{"Id": "c", "TutorialSequence": 1, "Action": "StopGemMovement", "Value": "1", "NextStepId": "d"}},
      {{"Id": "d", "TutorialSequence": 1, "Action": "RestrictBattleInput", "Value": ["Drop"], "NextStepId": "e"}},
      {{"Id": "e", "TutorialSequence": 1, "Action": "ShowGhostingGems",
          "Value": {{"{}": {{"PositionX": 0, "PositionY": 0, "Width": 1, "Height": 2, "Color": 0}}}}, "NextStepId": "hand"}},
      {{"Id": "hand", "TutorialSequence": 1, "Action": "ShowGesture", "Value": {{"Type": "SwipeDown", "Object": "BattleBoard"}},
          "NextStepId": "tip"}},
      {{"Id": "tip", "TutorialSequence": 1, "Action": "ShowTooltip", "Value": {{"Id": "lesson", "TutorialIdentifier": "BattleBoard",
          "BubbleOrientation": "Right", "Message": "IDS_TARVO_D01_UI_STATUSHUD_TOOLTIP_GEMS"}}, "NextStepId": "f"}},
      {{"Id": "f", "TutorialSequence": 1, "Action": "WaitForGemsDropped", "Value": "1", "NextStepId": "g"}},
      {{"Id": "g", "TutorialSequence": 1, "Action": "HideGhostingGems", "NextStepId": "unhand"}},
      {{"Id": "unhand", "TutorialSequence": 1, "Action": "HideGesture", "NextStepId": "untip"}},
      {{"Id": "untip", "TutorialSequence": 1, "Action": "HideTooltip", "NextStepId": "h"}},
      {{"Id": "h", "TutorialSequence": 1, "Action": "BlockBattleInput", "Value": "BattleSuperButton", "NextStepId": "i"}},
      {{"Id": "i", "TutorialSequence": 1, "Action": "WaitForSeconds", "Value": "1000"}})",
                             "vekt_01"));
  // Step f waits for a drop, so by now the board is dealt and the ghost gems, the gesture and the
  // tooltip have been ordered.
  WaitForStep("f");
  WaitForPair();
  // One entry of the gem queue and one of the board are malformed on purpose. Each is reported and
  // left out, while the entries around it still take effect.
  EXPECT_THAT(TakeErrors(), UnorderedElementsAre(HasSubstr(R"("7,0" is not a pair of gems)"),
                                                 HasSubstr("[9,0,0,0,0,0] is not a gem on the board")));
  const GemGrid& grid = LocalBoard().CurrentBoardState.Board;
  // The first two numbers of a board entry name the cell, the fourth marks a crash gem and the
  // last is the garbage counter. So [2, 0, 1, 0, 0, 3] puts a counter of 3 at {2, 0}, and [3, 0,
  // 1, 1, 0, 0] a crash gem at {3, 0}.
  ASSERT_TRUE(GemAt(grid, {2, 0}) && GemAt(grid, {3, 0}));
  EXPECT_EQ(GemAt(grid, {2, 0})->GarbageCounter, 3);
  EXPECT_TRUE(GemAt(grid, {3, 0})->IsCrash);
  EXPECT_EQ(FallingPair()->ActivePair.First->ColorIndex, 0);
  RunSeconds(0.5);
  Screenshot("tutorial_ghost_gems");
  // Where the lesson wants the pair is lit, and so cannot be taken for the outline of where it would land.
  const GemManager& gems = *BattleManager::instance()->GetPuzzleClient()->GetGemManager(0);
  // An outline counts as lit if a sprite renderer is found among its children.
  const auto isLit = [](const GemBorder& outline) {
    return outline.GetNode().GetInChildren<SpriteRenderer>();
  };
  // The script's ghost area is 1 wide and 2 high, which makes two cells.
  ASSERT_TRUE(gems.TutorialForeshadow && gems.TutorialForeshadow->size() == 2);
  for (const Handle<GemBorder>& target : *gems.TutorialForeshadow) {
    EXPECT_TRUE(isLit(*target));
  }
  // Checked first, because an outline that is not shown at all would also pass as unlit.
  EXPECT_TRUE(gems.Foreshadow.First->GetNode().IsActiveInHierarchy());
  EXPECT_FALSE(isLit(*gems.Foreshadow.First) || isLit(*gems.Foreshadow.Second));

  // Only the drop is allowed, from a key as from a finger.
  const int column = FallingPair()->GetFirstPieceColumn();
  const auto turn = FallingPair()->RelativePosition;
  PressKey(Key::Left);
  PressKey(Key::X);
  RunFrames(3);
  EXPECT_EQ(FallingPair()->GetFirstPieceColumn(), column);
  EXPECT_EQ(FallingPair()->RelativePosition, turn);
  // The permitted drop satisfies step f, and the hiding and blocking steps after it run through to
  // i.
  PressKey(Key::Down);
  WaitForStep("i");

  // The next pair is crash-topped, and now nothing moves it but time.
  WaitForPair();
  EXPECT_TRUE(FallingPair()->ActivePair.First->IsCrash);
  const auto* blocked = FallingPair();
  const int row = blocked->GetLowestRowOccupied();
  PressKey(Key::Down);
  PressKey(Key::Right);
  RunFrames(3);
  // The same pointer means that the pair has not landed and given way to the next.
  EXPECT_EQ(FallingPair(), blocked);
  // One row is allowed for the natural fall during the three frames; a drop would take the pair
  // further.
  EXPECT_GE(blocked->GetLowestRowOccupied(), row - 1);
  // The column was read from the first pair, but pairs start in the same one, so it holds here
  // too.
  EXPECT_EQ(blocked->GetFirstPieceColumn(), column);
  Screenshot("tutorial_battle_blocked");
}

TEST_F(BattleScript, AStoppedWaitLeavesNothingBehindAndALossPlaysTheSequenceAgain) {
  BootWithScript(R"(
      {"Id": "a", "TutorialSequence": 1, "Action": "WaitForSeconds", "Value": "1", "NextStepId": "b"},
      {"Id": "b", "TutorialSequence": 1, "TutorialStep": 1, "Action": "ContinueToBattle", "Value": "false", "NextStepId": "c"},
      {"Id": "c", "TutorialSequence": 1, "TutorialStep": 2, "Action": "WinBattle", "NextStepId": "d"},
      {"Id": "d", "TutorialSequence": 2, "Action": "WaitForSeconds", "Value": "1000"})");
  BattleManager& director = *BattleManager::instance();
  WaitForStep("b");
  EXPECT_FALSE(Tutorials().ShouldPlayIntroAnimation);
  // Restarting during b's wait goes back to a, the first step of the sequence. The wait's
  // subscription has to go as well, or the next match start would also complete the abandoned
  // step. The intro animation that b switched off is allowed again.
  Tutorials().RestartSequence();
  EXPECT_EQ(CurrentStep(), "a");
  EXPECT_FALSE(director.matchStartsTutorialHook.HasSubscribers()) << "the abandoned wait is gone";
  EXPECT_TRUE(Tutorials().ShouldPlayIntroAnimation);

  WaitForStep("b");
  // No match runs here, so the test raises the hook in its place. The step is read straight
  // afterwards, which requires the script to move on before the hook returns.
  director.matchStartsTutorialHook();
  EXPECT_EQ(CurrentStep(), "c");
  director.matchResultsTutorialHook(false);
  EXPECT_EQ(CurrentStep(), "a") << "a lost match is played again";
  EXPECT_FALSE(director.matchResultsTutorialHook.HasSubscribers());

  WaitForStep("b");
  director.matchStartsTutorialHook();
  // True stands for a won match, which lets the script pass on to sequence 2 and so completes
  // sequence 1.
  director.matchResultsTutorialHook(true);
  WaitForStep("d");
  EXPECT_FALSE(director.matchStartsTutorialHook.HasSubscribers() ||
               director.matchResultsTutorialHook.HasSubscribers());
  EXPECT_THAT(Player().CompletedTutorial.MainTutorialCompleted, testing::ElementsAre(0, 1));
}

// The script alternates waits with steps that change the match, so each check has to fall inside
// the wait that keeps its state in force.
TEST_F(BattleScript, WaitsForTheFallTheSuperAndItsAttackWhileThePauseHoldsTheBoard) {
  BootWithScript(R"(
      {"Id": "a", "Action": "WaitForSeconds", "Value": "2", "NextStepId": "battle"},
      {"Id": "battle", "TutorialSequence": 1, "Action": "GoToBattle", "Value": "no record", "NextStepId": "b"},
      {"Id": "b", "TutorialSequence": 1, "Action": "ContinueToBattle", "Value": "false", "NextStepId": "c"},
      {"Id": "c", "TutorialSequence": 1, "Action": "WaitForGemMovedDown", "Value": "3", "NextStepId": "d"},
      {"Id": "d", "TutorialSequence": 1, "Action": "PauseGame", "NextStepId": "e"},
      {"Id": "e", "TutorialSequence": 1, "Action": "WaitForSeconds", "Value": "2", "NextStepId": "f"},
      {"Id": "f", "TutorialSequence": 1, "Action": "ResumeGame", "NextStepId": "g"},
      {"Id": "g", "TutorialSequence": 1, "Action": "ChargeSuper", "NextStepId": "h"},
      {"Id": "h", "TutorialSequence": 1, "Action": "WaitForSkillReady", "NextStepId": "block"},
      {"Id": "block", "TutorialSequence": 1, "Action": "BlockBattleInput", "Value": "BattleHealthBar", "NextStepId": "wait"},
      {"Id": "wait", "TutorialSequence": 1, "Action": "WaitForSeconds", "Value": "3", "NextStepId": "resume"},
      {"Id": "resume", "TutorialSequence": 1, "Action": "ResumeBattleInput", "NextStepId": "i"},
      {"Id": "i", "TutorialSequence": 1, "Action": "WaitForButtonInBattleClick", "Value": "BattleSuperButton", "NextStepId": "j"},
      {"Id": "j", "TutorialSequence": 1, "Action": "WaitForAttack", "Value": "SkillSuper", "NextStepId": "k"},
      {"Id": "k", "TutorialSequence": 1, "Action": "WaitForSeconds", "Value": "1000"})");
  WaitForStep("c");
  // The battle step's value is plain text instead of a record, which gives these two errors in
  // this order.
  EXPECT_THAT(TakeErrors(),
              testing::ElementsAre(HasSubstr("Error parsing the data"), HasSubstr("Invalid json format")))
      << "a script that does not read still opens a match";
  WaitForPair();
  const int firstRow = FallingPair()->GetLowestRowOccupied();
  WaitForStep("e");
  const int pausedRow = FallingPair()->GetLowestRowOccupied();
  // Rows are counted from the bottom, so three rows of falling lower the number by at least 3.
  EXPECT_LE(pausedRow, firstRow - 3);
  // Step e lasts two seconds, so after one the game is still paused and the resuming step has not
  // run.
  RunSeconds(1);
  EXPECT_EQ(FallingPair()->GetLowestRowOccupied(), pausedRow) << "the pause holds the pair";

  WaitForStep("wait");
  const auto& super = *FindNode("SuperButton")->Get<ChargedButton>();
  // The charge has to be full before the key is tried, or an unchanged button would prove nothing
  // about the blocker. Both must happen within the three seconds of this step.
  WaitUntil([&] { return super.CanUseCharge(); }, "the button to fill");
  PressKey(Key::C);
  RunFrames(3);
  EXPECT_TRUE(super.CanUseCharge()) << "the key of a button that the blocker covers does nothing";
  WaitForStep("i");
  RunSeconds(0.5);
  Screenshot("tutorial_super_ready");
  // The same key now works, as input was resumed before i. It counts as the button's click for i,
  // and the super that it sets off gives j its attack.
  PressKey(Key::C);
  WaitForStep("k");
}

}  // namespace
}  // namespace tarvo
