#include "engine/input/input.h"
#include "game/battle/hud/client_board_reference.h"
#include "hud_test.h"

namespace tarvo {
namespace {

class PeekTest : public HudTest {
 protected:
  static float BoardAngle(int board) { return Hud().GetBoardContainer(board)->BoardGroup().LocalEuler().y; }
};

TEST_F(PeekTest, AHeldKeyTurnsBothBoardsFromTheNextFrameOn) {
  StartStillBattle();
  Input::QueueKey(Key::V, true);
  RunFrames(1);
  EXPECT_GT(BoardAngle(0), 0);
  EXPECT_FLOAT_EQ(BoardAngle(0), BoardAngle(1));

  Input::QueueKey(Key::V, false);
  RunSeconds(1);
  EXPECT_NEAR(BoardAngle(0), 0, 1e-3f);
  EXPECT_FLOAT_EQ(BoardAngle(0), BoardAngle(1));
}

// The opponent's loadout comes from another device: the overlay trusts only what the battle's records kept.
TEST_F(PeekTest, TheOverlayShowsOnlyTheSupportsThatTheBattleKnows) {
  StartBattle(Match(Loadout("vekt_01", {"halrin_01"}), Loadout("doral_01", {"nobody_99", "oska_01"})));
  FreezeBoards();
  Input::QueueKey(Key::V, true);
  WaitForNode("AwayLevelB");
  RunFrames(2);
  EXPECT_EQ(WaitForNode("HomeLevelA/Text").Get<Label>()->Text(), "1");
  EXPECT_FALSE(FindNode("HomeLevelB") || FindNode("AwayLevelA"));
  Input::QueueKey(Key::V, false);
  RunSeconds(1);
}

// A level beyond the title data's tables cannot be played; the player is told and taken back.
TEST_F(PeekTest, AnOpponentsLevelThatTheTitleDataLacksCallsTheMatchOff) {
  auto away = Loadout("doral_01", {"oska_01"});
  away.SupportLevel = {9999};
  OpenBattle(Match(Loadout("vekt_01"), away));
  WaitUntil([] { return Director().HasSetupFailed; });
  LeaveBattle();
  WaitUntil([] { return IsOpen(ScreenNames::PopupGenericMessage); }, "the message");
  EXPECT_FALSE(TakeErrors().empty());
}

}  // namespace
}  // namespace tarvo
