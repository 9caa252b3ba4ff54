/*
 * Earns rewards on the private server without playing for them, by direct function calls or a
 * gift, and boots again so that the game presents them. Each test compares the balance with one
 * read earlier, then boots once more to see that the server agrees.
 */
#include "game/backend/session/play_fab_manager.h"
#include "services/backend_client.h"
#include "support/game_test.h"

namespace tarvo {
namespace {

class Chests : public GameTest {
 protected:
  /// Taps the middle of the screen until that node has gone.
  void TapThrough(std::string_view shade) {
    // The condition does the tapping itself, so it goes on for however many taps the rewards take.
    WaitUntil(
        [&] {
          if (Time::FrameCount() % 10 == 0) TapAt({270, 480});
          return !FindNode(shade);
        },
        "the last chest", 120);
  }

  /// What the game shows must be what the server holds.
  void ExpectBalancesSurviveARestart() {
    const auto shown = Player().VirtualCurrencies;
    BootToHome();
    EXPECT_EQ(Player().VirtualCurrencies, shown);
  }
};

TEST_F(Chests, AFinishedTourBringsItsChestAndThenTheMilestones) {
  BootToHome();
  Open(ScreenNames::WorldTour);
  const auto hardTour = Player().WorldTourTours().at(2);
  // Both calls name only the tour, not the stage, so they run as start and finish in turn, once
  // for each stage.
  for (std::size_t stage = 0; stage < hardTour->Stages.size(); ++stage) {
    for (const char* function : {"startTourStage", "finishTourStage"}) {
      BackendClient::Current().CallFunction(
          {function, Json::Object({{"TourID", hardTour->Id}})}, [](const Json&) {},
          [](const auto&) { ADD_FAILURE(); });
    }
  }
  BootToHome();
  // Read after the boot but before the map opens, so the gain checked below is what the map's
  // chests bring.
  const int gold = Player().SoftCurrency();

  Tap("WorldTourButton");
  WaitForScreen(ScreenNames::GachaRewards);
  PressKey(Key::Escape);
  RunSeconds(0.5);
  Screenshot("world_tour_chest");
  TapThrough("RewardBlocker");
  EXPECT_EQ(TextOf("Event/Points"), "35 / 150 Points");
  EXPECT_GE(Player().SoftCurrency(), gold + 260) << "more than either chest holds alone";
  ExpectBalancesSurviveARestart();
}

TEST_F(Chests, TheGiftIsPresentedAndGrantedOnce) {
  BootToHome();
  const int gold = Player().SoftCurrency();
  ASSERT_EQ(server.Gift({PlayFabManager::instance()->PlayFabId, "GD=500", "--message", "For you"}), 0);
  BootToHome();
  WaitForScreen(ScreenNames::PopupGenericMessage);
  Screenshot("gift");
  AnswerPopup("For you");
  TapThrough("DarkBackground");
  EXPECT_TRUE(Ui().IsShowing(ScreenNames::RewardSummary));
  EXPECT_EQ(Player().SoftCurrency(), gold + 500);

  ExpectBalancesSurviveARestart();
  EXPECT_FALSE(FindNode("DarkBackground"));
}

}  // namespace
}  // namespace tarvo
