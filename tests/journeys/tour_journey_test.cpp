#include "game/backend/game_data.h"
#include "game/battle/board/player_controller.h"
#include "game/battle/director/battle_manager.h"
#include "game/board/client/puzzle_client.h"
#include "game/board/opponent/tunable_ai_handler.h"
#include "support/game_test.h"

namespace tarvo {
namespace {

class TourJourney : public GameTest {
 protected:
  static constexpr double MATCH_SECONDS = 900;

  void OpenMap() {
    Tap("WorldTourButton");
    WaitForScreen(ScreenNames::WorldTour);
  }

  PlayerController& StartEasiestTour() {
    Tap("Slot1/TourButton");
    Tap("FightButton");
    const auto battle = BattleManager::instance();
    WaitUntil([&] { return battle->HasBattleClient() && battle->GetPuzzleClient()->isGameRunning; },
              "the start");
    return *battle->GetPuzzleClient()->GetPlayerController(0);
  }

  /// Taps through the result and any chests.
  void ReturnToMap() {
    WaitUntil([] { return Ui().IsShowing(ScreenNames::MatchResult); }, "the result", MATCH_SECONDS);
    const auto tapWhile = [&](const auto& isBusy) {
      WaitUntil(
          [&] {
            if (isBusy() && Time::FrameCount() % 20 == 0) TapAt({270, 480});
            return !isBusy();
          },
          "the last tap", 120);
    };
    tapWhile([] { return FindNode("match_result") != nullptr; });
    WaitForScreen(ScreenNames::WorldTour);
    RunSeconds(3);
    tapWhile([] { return FindNode("RewardBlocker") != nullptr; });
  }
};

TEST_F(TourJourney, ALostStageIsTriedAgainAndTheWinIsKept) {
  BootToHome();
  OpenMap();
  const std::string tour = Player().WorldTourTours().at(0)->Id;
  const std::string noPoints = TextOf("Event/Points");

  StartEasiestTour();
  for (int drops = 0; drops < 2000 && !BattleManager::instance()->IsGameOver(); ++drops) {
    PressKey(Key::Down);
    RunSeconds(0.3);
  }
  ReturnToMap();
  EXPECT_EQ(TextOf("Event/Points"), noPoints);
  ASSERT_EQ(Player().WorldTourTours().at(0)->Id, tour);

  PlayerController& player = StartEasiestTour();
  player.EnableAIControl(std::make_unique<TunableAIHandler>(player, *player.MyPuzzleController,
                                                            GameData::CharacterDB().GetAIParameters("hard"),
                                                            10, Engine::Random()));
  ReturnToMap();
  const std::string points = TextOf("Event/Points");
  const auto balances = Player().VirtualCurrencies;
  EXPECT_NE(points, noPoints);

  BootToHome();
  OpenMap();
  EXPECT_EQ(TextOf("Event/Points"), points);
  EXPECT_EQ(Player().VirtualCurrencies, balances);
}

}  // namespace
}  // namespace tarvo
