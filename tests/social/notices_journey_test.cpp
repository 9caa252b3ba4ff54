/*
 * Boots the game against the server and checks that the notice of the next season is scheduled for
 * the season's end and stays pending when it cannot be shown.
 */
#include "core/progression/season.h"
#include "game/backend/player/play_fab_user_data.h"
#include "services/local_notifications.h"
#include "support/game_test.h"

namespace tarvo {
namespace {

using NoticesJourney = GameTest;

TEST_F(NoticesJourney, TheSeasonsNoticesWaitInTheProfileForTheirTime) {
  BootToHome();
  WaitUntil([] { return !LocalNotifications::Pending().empty(); }, "the notices");
  const auto notices = LocalNotifications::Pending();
  const auto season = PlayFabUserData::CurrentSeasonData();
  ASSERT_TRUE(season);
  ASSERT_EQ(notices.front().Id, 1);
  // Asking for the end of the season from the due time gives that same time back, so the notice
  // falls exactly on a boundary.
  EXPECT_EQ(notices.front().Due, season->GetSeasonEndTime(notices.front().Due));
  EXPECT_EQ(notices.front().Title, "A new season begins");
  for (const auto& notice : notices) {
    EXPECT_NE(notice.Id, 6) << "no notice for a new character";
  }
  LocalNotifications::ShowDue(season->GetSeasonEndTime(notices.front().Due));
  EXPECT_EQ(LocalNotifications::Pending().front().Id, 1) << "without a desktop service, nothing is lost";
}

}  // namespace
}  // namespace tarvo
