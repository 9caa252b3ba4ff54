/*
 * Plays through the world tour map: its markers and popups, starting, replacing and unlocking
 * tours, and what happens when the server is gone or the event ends. Most tests boot to the map
 * through the fixture, press its buttons and compare the texts shown with the player data the game
 * holds. The last test checks only the countdown formats.
 */
#include "engine/ui/controls/button.h"
#include "game/backend/game_data.h"
#include "game/home/tour/world_tour_screen.h"
#include "game/shell/utils/countdown.h"
#include "support/game_test.h"

namespace tarvo {
namespace {

using namespace std::chrono_literals;

class WorldTour : public GameTest {
 protected:
  using GameTest::GameTest;

  void OpenMap() {
    Tap("WorldTourButton");
    WaitForScreen(ScreenNames::WorldTour);
  }

  void BootToMap() {
    BootToHome();
    OpenMap();
  }

  /// Presses the panel's button and waits for the answer.
  void Replace() {
    Tap("ReplaceButton");
    WaitForBackend();
  }

  // Slots count from 0 here, while the map's nodes count from 1: TourId(1) is the tour on Slot2.
  static std::string TourId(int slot) { return Player().WorldTourTours().at(slot)->Id; }
};

class DearWorldTour : public WorldTour {
 protected:
  DearWorldTour() : WorldTour({.TitleData = {{"WorldTourGlobalData", R"({"TourSkipCost": 60})"}}}) {}
};

TEST_F(WorldTour, TheMapShowsToursAndMilestonesAndBackClosesOneThingAtATime) {
  BootToMap();
  EXPECT_EQ(TextOf("Event/Points"), "0 / 150 Points");
  EXPECT_EQ(TextOf("Slot1/Challenge"), "Defeat 1 rival");
  EXPECT_EQ(TextOf("Slot3/Challenge"), "Defeat 3 rivals");
  EXPECT_EQ(TextOf("Slot3/Difficulty"), "Hard");
  EXPECT_NE(TextOf("Slot4/RefreshIn"), "---");
  Screenshot("world_tour");

  Tap("MilestoneButton");
  EXPECT_EQ(TextOf("MilestonePopup/Text"), "Opens at <b>30 points</b>.");
  RunSeconds(0.5);
  Screenshot("world_tour_milestone");
  Tap("MilestonePopup/Dismiss");

  Tap("EventRewardButton");
  RunSeconds(0.5);
  EXPECT_TRUE(TextOf("EventRewardPopup/Text").find("150 points") != std::string::npos);
  Screenshot("world_tour_grand_prize");
  PressKey(Key::Escape);
  WaitUntilGone("EventRewardPopup");

  Tap("Slot2/TourButton");
  RunSeconds(0.5);
  EXPECT_EQ(TextOf("TourPanel/Remaining"), "x2");
  Screenshot("world_tour_panel");
  PressKey(Key::Escape);
  WaitUntilGone("TourPanel");
  // Escape closed only the panel; with nothing left open over the map, the next one leaves for the
  // home screen.
  EXPECT_TRUE(Ui().IsShowing(ScreenNames::WorldTour));

  PressKey(Key::Escape);
  WaitForScreen(ScreenNames::Home);
  EXPECT_FALSE(FindNode("WorldTourButton/Badge"));
}

TEST_F(WorldTour, FightStartsTheToursNextStage) {
  BootToMap();
  const std::string tour = TourId(1);
  Tap("Slot2/TourButton");
  Tap("FightButton");
  WaitForScreen(ScreenNames::Battle);
  EXPECT_EQ(GameData::Mode().CurrentGameMode, tarvocore::GameMode::PVEWorldTour);
  EXPECT_EQ(PlayFabUserData::ActiveTourId(), tour);
}

TEST_F(DearWorldTour, ReplacingIsFreeThenPaidThenUnaffordable) {
  BootToMap();
  Tap("Slot1/TourButton");
  std::string previous = TourId(0);
  // These are the balances after each replacement: the free one leaves 100, and the next costs 60
  // and leaves 40, too little for a third.
  for (const int balance : {100, 40}) {
    Replace();
    // std::exchange stores the new id and returns the old one, so each round compares the tour
    // with the one it replaced.
    EXPECT_NE(std::exchange(previous, TourId(0)), TourId(0));
    EXPECT_EQ(Player().HardCurrency(), balance);
    EXPECT_EQ(TextOf("ReplaceButton/Label"), "Swap tour <sprite=0>60");
  }

  Replace();
  AnswerPopup("IDS_TARVO_D01_UI_WORLDTOUR_REFUSED_FUNDS");
  // After the refusal the panel has to become usable again, with the tour and the balance as they
  // were.
  WaitUntil([] { return FindNode("FightButton")->Get<Button>()->CanInteract(); });
  EXPECT_EQ(TourId(0), previous);
  EXPECT_EQ(Player().HardCurrency(), 40);
}

TEST_F(WorldTour, AnUnlockedTourTakesTheLockedMarker) {
  BootToMap();
  Tap("Slot4/UnlockButton");
  Tap("PurchaseButton");
  Tap("TourPanel/CloseButton");
  WaitForNode("Slot4/TourButton");
  WaitUntilGone("UnlockButton");
  EXPECT_EQ(Player().HardCurrency(), 75);
}

TEST_F(WorldTour, AFailedStartOrLoadLeavesAWayOn) {
  BootToMap();
  Tap("Slot1/TourButton");
  // The panel is already open, so the next request to fail is the start of the fight. Opening the
  // map again below then fails on loading.
  server.Stop();
  Tap("FightButton");
  AnswerPopup("IDS_TARVO_D01_UI_SYSTEM_POPUP_DESC_UNKNOWNERROR");
  Tap("TourPanel/CloseButton");
  Tap("BackButton");

  Tap("WorldTourButton");
  AnswerPopup("IDS_TARVO_D01_UI_SYSTEM_POPUP_DESC_PLAYFABERROR");
  WaitForScreen(ScreenNames::Home);
  TakeErrors();
}

TEST_F(WorldTour, ANewEventReloadsTheOpenMapAndSumsUpTheOldOne) {
  BootToMap();
  const std::string oldTour = TourId(0);
  Tap("Slot1/TourButton");
  // Two seconds more than the event has left, so that both clocks end up past its end.
  const TimeSpan rest = Player().WorldTourEvent()->EndTime - server.Now() + 2s;
  server.AdvanceClock(rest);
  // The game's clock is separate from the server's and has to make the same jump, or the two would
  // disagree on whether the event is over.
  GetClock().Advance(TotalSeconds(rest));

  EXPECT_TRUE(TextOf("NewEventPopup/Text").starts_with("You earned <b>0</b> of 150 points"));
  // The open panel belonged to a tour of the old event, so it has to go with it.
  EXPECT_FALSE(FindNode("TourPanel"));
  EXPECT_NE(TourId(0), oldTour);
  RunSeconds(1.5);
  Screenshot("world_tour_new_event");
  Tap("ContinueButton");
  EXPECT_NE(TextOf("Event/TimeLeft"), "---");
  Tap("BackButton");
  WaitForScreen(ScreenNames::Home);
}

TEST_F(WorldTour, TheRewardBlockerHoldsTheMapUntilItIsHidden) {
  BootToHome();
  Tap("WorldTourButton");
  auto& map = static_cast<WorldTourScreen&>(WaitForScreen(ScreenNames::WorldTour));
  int finishes = 0;
  const auto finish = [&] { ++finishes; };

  map.ShowRewardBlocker(true, 0, finish);
  EXPECT_EQ(finishes, 1) << "a fade of no time finishes at once";
  EXPECT_TRUE(FindNode("RewardBlocker"));
  // With the blocker up, Escape must neither close the map nor be kept for later.
  PressKey(Key::Escape);
  RunSeconds(0.5);
  EXPECT_TRUE(Ui().IsShowing(ScreenNames::WorldTour)) << "back waits while rewards show";

  map.ShowRewardBlocker(true, 0.5f, finish);
  // Hiding takes no time and so finishes at once, bringing the count from 1 to 2. The half-second
  // fade it interrupts adds nothing, even after the full second below.
  map.ShowRewardBlocker(false, 0, finish);
  RunSeconds(1);
  EXPECT_EQ(finishes, 2) << "the fade that was cut short never finishes";
  EXPECT_FALSE(FindNode("RewardBlocker"));
  PressKey(Key::Escape);
  WaitForScreen(ScreenNames::Home);
}

TEST_F(ScreenTest, CountdownsShowTheComponentsOfTheTimeLeft) {
  // 26 hours are one day and two hours, and the 4.9 seconds are cut to 4, not rounded. Without
  // days the hours still read 02, not 26.
  const TimeSpan left = 26h + 3min + 4900ms;
  EXPECT_EQ(Countdown::WithDays(left), "01:02:03:04");
  EXPECT_EQ(Countdown::WithoutDays(left), "02:03:04");
  EXPECT_EQ(Countdown::WithUnits(left), "01d:02h:03m:04s");
  // Even a millisecond past the end shows dashes instead of a negative time.
  EXPECT_EQ(Countdown::WithDays(-1ms), "---");
}

}  // namespace
}  // namespace tarvo
