/*
 * Plays the world tour with real matches: one is lost on purpose, the others are won by an AI that
 * takes over the player's side. StartTour and WinTour begin a match from the map, and ReturnToMap
 * waits for its end, taps through result and chests and counts the chests. Points, chests and
 * tours are compared after each match and once more after a restart.
 */
#include <gmock/gmock.h>

#include "game/backend/game_data.h"
#include "game/battle/board/player_controller.h"
#include "game/battle/client/puzzle_client.h"
#include "game/battle/director/battle_manager.h"
#include "game/board/opponent/tunable_ai_handler.h"
#include "support/game_test.h"

namespace tarvo {
namespace {

class TourJourney : public GameTest {
 protected:
  static constexpr double MATCH_SECONDS = 900;
  static constexpr std::string_view MENU_MUSIC = "event:/Music/MUS_MainMenu";

  void OpenMap() {
    Tap("WorldTourButton");
    WaitForScreen(ScreenNames::WorldTour);
  }

  // The slot is the name of a node on the map. The client is asked for only once HasBattleClient
  // holds, and the controller is returned only when the game runs; it belongs to that match, so it
  // should not be kept beyond it.
  PlayerController& StartTour(std::string_view slot) {
    Tap(fmt::format("{}/TourButton", slot));
    Tap("FightButton");
    const auto battle = BattleManager::instance();
    WaitUntil([&] { return battle->HasBattleClient() && battle->GetPuzzleClient()->isGameRunning; },
              "the start");
    return *battle->GetPuzzleClient()->GetPlayerController(0);
  }

  // Returns as soon as the AI is in control, with the match still running; ReturnToMap does the
  // waiting. The test counts on the hard parameters being enough to beat the stage.
  void WinTour(std::string_view slot) {
    PlayerController& player = StartTour(slot);
    player.EnableAIControl(std::make_unique<TunableAIHandler>(player, *player.MyPuzzleController,
                                                              GameData::CharacterDB().GetAIParameters("hard"),
                                                              10, Engine::Random()));
  }

  /// Taps through the result and any chests, and answers how many chests there were.
  int ReturnToMap() {
    WaitUntil([] { return Ui().IsShowing(ScreenNames::MatchResult); }, "the result", MATCH_SECONDS);
    const auto tapWhile = [&](const auto& isBusy) {
      WaitUntil(
          [&] {
            // One tap every 20 frames, so that each has time to work before the next. The
            // condition runs up to twice in a poll, so one that counts must bear being called
            // again in the same frame.
            if (isBusy() && Time::FrameCount() % 20 == 0) TapAt({270, 480});
            return !isBusy();
          },
          "the last tap", 120);
    };
    tapWhile([] { return FindNode("match_result") != nullptr; });
    WaitForScreen(ScreenNames::WorldTour);
    // The rewards appear a little after the map does. Without this pause the loop below could find
    // no blocker yet and report no chests.
    RunSeconds(3);
    int chests = 0;
    bool wasShowing = false;
    tapWhile([&] {
      const bool isShowing = Ui().IsShowing(ScreenNames::GachaRewards);
      // Counts only the change from hidden to shown, so a chest that stays in view for many polls
      // counts once. The same change adds the entry that the next lines fill.
      chests += isShowing && !wasShowing;
      if (isShowing && !wasShowing) shownChests.emplace_back();
      // Written again on each poll while the screen shows, so an early "none" gives way to the
      // chest's name.
      if (isShowing) shownChests.back() = ShownChest();  // Once the chest has come in.
      wasShowing = isShowing;
      return FindNode("RewardBlocker") != nullptr;
    });
    return chests;
  }

  static std::string ShownChest() {
    for (const char* name : {"gacha_mini", "gacha_small", "gacha_medium", "gacha_large"}) {
      if (FindNode(name)) return name;
    }
    return "none";
  }

  std::vector<std::string> shownChests;
};

TEST_F(TourJourney, ALostStageIsTriedAgainAndWinsBringChestsAndAMilestoneThatStay) {
  BootToHome();
  OpenMap();
  const std::string tour = Player().WorldTourTours().at(0)->Id;
  EXPECT_EQ(TextOf("Event/Points"), "0 / 150 Points");

  WaitForMusic(MENU_MUSIC);

  StartTour("Slot1");
  WaitForMusic("event:/Music/MUS_Arena_");
  // Dropping pieces without aiming fills the board and loses the match. The bound of 2000 drops,
  // about 600 seconds of play, keeps the loop from running for ever.
  for (int drops = 0; drops < 2000 && !BattleManager::instance()->IsGameOver(); ++drops) {
    PressKey(Key::Down);
    RunSeconds(0.3);
  }
  WaitForScreen(ScreenNames::MatchResult);
  WaitForMusic("event:/Music/MUS_MatchFinish");
  EXPECT_EQ(ReturnToMap(), 0);
  EXPECT_EQ(TextOf("Event/Points"), "0 / 150 Points");
  ASSERT_EQ(Player().WorldTourTours().at(0)->Id, tour);
  // Each screen's music plays again each time it is shown.
  WaitForMusic(MENU_MUSIC);

  WinTour("Slot1");
  WaitForMusic("event:/Music/MUS_Arena_");
  // The points go from 0 to 10 with this tour and to 30 with the two stages of the next, and the
  // chests come as 1, 0 and 2.
  EXPECT_EQ(ReturnToMap(), 1) << "the tour's chest";
  EXPECT_EQ(TextOf("Event/Points"), "10 / 150 Points");
  EXPECT_NE(Player().WorldTourTours().at(0)->Id, tour) << "a finished tour makes room for a new one";

  WinTour("Slot2");
  EXPECT_EQ(ReturnToMap(), 0) << "one of two stages";
  WinTour("Slot2");
  EXPECT_EQ(ReturnToMap(), 2) << "the tour's chest and the first milestone's";
  // The list has grown over all the returns so far, so it holds the chests of both tours and the
  // milestone.
  EXPECT_THAT(shownChests, testing::ElementsAre("gacha_mini", "gacha_small", "gacha_small"))
      << "each tour's chest as its map showed it";
  EXPECT_EQ(TextOf("Event/Points"), "30 / 150 Points");
  // Kept from before the restart, to show that rewards are neither lost nor granted twice and that
  // the same tour is still on offer.
  const auto balances = Player().VirtualCurrencies;
  const std::string medium = Player().WorldTourTours().at(1)->Id;

  BootToHome();
  OpenMap();
  EXPECT_EQ(TextOf("Event/Points"), "30 / 150 Points");
  EXPECT_EQ(Player().VirtualCurrencies, balances);
  EXPECT_EQ(Player().WorldTourTours().at(1)->Id, medium);
}

}  // namespace
}  // namespace tarvo
