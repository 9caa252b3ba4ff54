/*
 * Plays one whole offline match from the home screen to defeat and back, using only key presses
 * and taps once the battle is shown. The player never moves or turns a pair, so the board fills up
 * and the second player wins.
 */
#include "game/backend/game_data.h"
#include "game/battle/client/puzzle_client.h"
#include "game/battle/director/battle_manager.h"
#include "support/game_test.h"

namespace tarvo {
namespace {

using BattleJourney = GameTest;

TEST_F(BattleJourney, AMatchIsLostByDroppingEveryPairWhereItIs) {
  BootToHome();
  const auto director = BattleManager::instance();
  GameData::Mode().CurrentGameMode = tarvocore::GameMode::PVEWorldTour;
  Ui().ShowScreen(ScreenNames::Battle,
                  {std::make_shared<BattleParameters>(BattleMode::Default, *Player().ActiveLoadout(),
                                                      tarvocore::PlayerLoadout::DefaultPlayer2Loadout())});
  WaitUntil([&] { return director->HasBattleClient() && director->GetPuzzleClient()->isGameRunning; },
            "the start");

  // The bound keeps a match that never ends from hanging the test: 2000 drops of 0.3 seconds are
  // 600 seconds of play, after which the outcome check fails.
  for (int drops = 0; drops < 2000 && !director->IsGameOver(); ++drops) {
    PressKey(Key::Down);
    RunSeconds(0.3);
    if (drops == 20) Screenshot("match_first");
  }
  ASSERT_EQ(director->BattleOutcome, tarvocore::GameOutcome::Player2Win);
  WaitUntil([] { return Ui().IsShowing(ScreenNames::MatchKO); }, "the knock-out");
  WaitForScreen(ScreenNames::MatchResult);
  EXPECT_TRUE(FindNode("Lose"));
  Tap("ContinueButton");
  WaitForNode("WinTheDuel");
  Tap("ContinueButton");
  WaitForScreen(ScreenNames::Home);
  // Coming home must also have released the battle's client.
  EXPECT_FALSE(director->HasBattleClient());
  Screenshot("home_after_match");
}

}  // namespace
}  // namespace tarvo
