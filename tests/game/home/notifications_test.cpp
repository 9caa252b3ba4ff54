/*
 * Sends notices through the NotificationManager and answers them as a player would. The fixture's
 * helpers write to a shared `log`, both when an action is chosen and when a notice closes, so the
 * order of its entries tells the order of events. Other tests cover when a notice has to wait or
 * move on, and which update notices a boot brings.
 */
#include "game/home/notifications/notification_manager.h"
#include "support/game_test.h"

namespace tarvo {
namespace {

using Slot = GenericNotification::NotificationButtonType;

class Notices : public GameTest {
 protected:
  using GameTest::GameTest;

  static NotificationManager& Manager() { return *NotificationManager::instance(); }

  /// Its message goes into `log` when it closes.
  NotificationData& Enqueue(NotificationData notice) {
    // Replaces any OnCleared that the caller has set.
    notice.OnCleared = [this](NotificationData& closed) { log.push_back(closed.message); };
    return *Manager().EnqueueNotification(std::make_shared<NotificationData>(std::move(notice)));
  }

  NotificationAction Logging(const std::string& text, Slot slot = Slot::Invalid) {
    return {text, slot, [this, text] { log.push_back(text); }};
  }

  void WaitUntilIdle() {
    WaitUntil([] { return Manager().Queue().empty() && !Manager().IsShowingNotification; },
              "the last notice");
  }

  std::vector<std::string> log;
};

class UpdateNotices : public Notices {
 protected:
  UpdateNotices() : Notices({.TitleData = {{"UpdateInfo", UPDATES}}}) {}

  static constexpr const char* UPDATES = R"([{"ID": 5, "Text": "Five"}, {"ID": 4, "Text": "Four"}])";
};

TEST_F(Notices, ShowOneAtATimeInOrderAndSkipTheCancelled) {
  BootToHome();
  // This popup keeps the queue waiting while it fills, so the notice cancelled below has not been
  // shown yet.
  Ui().ShowMessagePopup("", "In the way", "OK");
  Enqueue({.message = "Question", .actions = {Logging("Yes"), Logging("No")}});
  NotificationManager::CancelNotification(Enqueue({.message = "Cancelled"}));
  Enqueue({.message = "Would you tell us what you think of the festival?",
           .style = NotificationStyle::Flyover,
           .actions = {Logging("Later", Slot::Dismiss), Logging("Sure", Slot::Success)}});
  Enqueue(
      {.message = "Feed", .popupPrefabOverride = Templates::Load("screens/news_feed").Get<TarvoScreen>()});

  AnswerPopup("In the way");
  // The cancel button stands for the second action, so this answer logs "No".
  AnswerPopup("Question", "CancelButton");
  WaitForNode("Flyover/SuccessButton");
  EXPECT_FALSE(FindNode("Flyover/ExtraButton"));
  RunSeconds(0.5);
  Screenshot("flyover");
  Tap("Flyover/SuccessButton");
  Tap("news_feed/BackButton");
  WaitUntilIdle();
  // An action logs before its notice closes, as in "No" and then "Question". The cancelled notice
  // leaves no entry.
  EXPECT_EQ(log, (std::vector<std::string>{"No", "Question", "Sure",
                                           "Would you tell us what you think of the festival?", "Feed"}));
}

TEST_F(Notices, AFlyoverThatGoesWithItsScreenBlocksNothing) {
  BootToHome();
  Enqueue({.message = "Lost", .style = NotificationStyle::Flyover});
  Manager().EnqueueNotification(NotificationInstanceType::TicketsRefilled);
  WaitForNode("Flyover");
  // Leaving the home screen takes the open flyover along. That has to count as closing it, or the
  // queued tickets notice would never come up on the map.
  Tap("WorldTourButton");

  WaitForScreen(ScreenNames::WorldTour);
  EXPECT_EQ(log, std::vector<std::string>{"Lost"});
  EXPECT_EQ(TextOf("Flyover/Message"), UIManager::TranslateTerm("IDS_TARVO_D01_UI_NOTICE_TICKETS_REFILLED"));
  Tap("Flyover/SuccessButton");
  WaitUntilIdle();
}

TEST_F(Notices, WaitUntilABattleIsOver) {
  BootToHome();
  Tap("WorldTourButton");
  Tap("Slot1/TourButton");
  Tap("FightButton");
  WaitForScreen(ScreenNames::Battle);
  Enqueue({.message = "Later"});
  // Time enough for the notice to appear if the battle did not hold it back.
  RunSeconds(2);
  EXPECT_FALSE(Manager().IsShowingNotification);

  Ui().ShowScreen(ScreenNames::Home);
  AnswerPopup("Later");
}

TEST_F(UpdateNotices, ComeOnTheFirstLogInAndUntilAcknowledged) {
  BootToHome();
  AnswerPopup("Four");
  BootToHome();
  // Four came first although it is listed second. Five, not yet acknowledged, comes on this boot,
  // and the next has nothing left to show.
  AnswerPopup("Five");
  BootToHome();
  WaitForBackend();
  EXPECT_TRUE(Manager().Queue().empty());
  EXPECT_FALSE(Manager().IsShowingNotification);
}

}  // namespace
}  // namespace tarvo
