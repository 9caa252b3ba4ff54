// The local notices: what the game hands the desktop for the moments when the player is away.

#include <algorithm>

#include "base/log.h"
#include "engine/os/stored_settings.h"
#include "engine/time/time.h"
#include "game/backend/game_data.h"
#include "game/backend/player/play_fab_user_data.h"
#include "game/backend/session/play_fab_manager.h"
#include "game/backend/title/title_event_manager.h"
#include "game/home/notifications/notification_manager.h"
#include "game/shell/network/time_manager.h"
#include "game/shell/screens/ui_manager.h"
#include "game/shop/wheel/fortune_wheel.h"
#include "services/local_notifications.h"

namespace tarvo {
namespace {

enum class LocalNotificationType {
  PVP_SeasonStartingNow = 1,
  PVP_MidSeasonReward = 2,
  PVP_SeasonEndingSoon = 3,
  PVE_NewEvent = 4,
  PVE_EventEndingSoon = 5,
  NewCharacterReleased = 6,
  ShopRefreshed = 7,
};

constexpr double SHOW_DUE_EVERY_SECONDS = 30;

// The texts are translated here, so a notice carries the language of the moment it was scheduled,
// not of the moment it falls due.
void Schedule(LocalNotificationType type, DateTime at, const char* title, const char* text) {
  LocalNotifications::Schedule(static_cast<int>(type), at, UIManager::TranslateTerm(title),
                               UIManager::TranslateTerm(text));
}

}  // namespace

bool NotificationManager::HasAcceptedPushNotifications() {
  return StoredSettings::GetInt(ACCEPTED_PUSH_NOTIFICATIONS) == 1;
}

void NotificationManager::SetHasAcceptedPushNotifications(bool value) {
  StoredSettings::SetInt(ACCEPTED_PUSH_NOTIFICATIONS, value ? 1 : 0);
}

DateTime NotificationManager::LastPushNotificationRequest() {
  // Text that does not parse as a date gives a default DateTime, so callers get a value either
  // way.
  return DateTime::Parse(StoredSettings::GetString(LAST_PUSH_NOTIFICATIONS_REQUEST)).value_or(DateTime());
}

void NotificationManager::SetLastPushNotificationRequest(DateTime value) {
  StoredSettings::SetString(LAST_PUSH_NOTIFICATIONS_REQUEST, value.ToString());
}

void NotificationManager::SetupPushNotifications() {
  // Unsubscribing first keeps later title data from scheduling again. Without a session there is
  // nothing to leave, and the notices are scheduled all the same.
  if (const auto session = PlayFabManager::instance()) {
    session->onTitleDataChanged.Unsubscribe(this, &NotificationManager::SetupPushNotifications);
  }
  ScheduleLocalNotifications();
}

void NotificationManager::Exposed_ShowPushNotificationRequest() {
  IsShowingNotification = false;
  SetLastPushNotificationRequest(Time::UtcNow());
  SetHasAcceptedPushNotifications(true);
  SetupPushNotifications();
}

void NotificationManager::Exposed_DelayPushNotificationRequest() {
  IsShowingNotification = false;
  SetLastPushNotificationRequest(Time::UtcNow());
  SetHasAcceptedPushNotifications(false);
}

void NotificationManager::ScheduleLocalNotifications() {
  const DateTime now = TimeManager::instance()->ServerUtcNow();
  const auto& gameplay = GameData::Gameplay();

  if (const auto season = PlayFabUserData::CurrentSeasonData()) {
    const DateTime end = season->GetSeasonEndTime(now);
    const tarvocore::Cadence& cadence = season->ExpectedCadence;
    // With a 14-day cadence and a season that ends on day 14, start is day 0 and nextEnd day 28.
    // This season's end also serves as the time of the season start notice.
    const DateTime start = cadence.After(end, -1);
    const DateTime nextEnd = cadence.After(end, 1);
    Schedule(LocalNotificationType::PVP_SeasonStartingNow, end,
             "IDS_TARVO_D01_UI_NOTIFICATION_HEADER_PVP_SEASON_START",
             "IDS_TARVO_D01_UI_NOTIFICATION_DESC_PVP_SEASON_START");
    DateTime middle = start + (end - start) / 2;
    // Once the middle has passed, the next season's is used. In the same example, day 5 gives day
    // 7, while day 10 gives 28 - 14 / 2 = day 21. A middle exactly equal to now passes neither
    // test and is not scheduled.
    if (middle < now) middle = nextEnd - (nextEnd - end) / 2;
    if (middle > now) {
      Schedule(LocalNotificationType::PVP_MidSeasonReward, middle,
               "IDS_TARVO_D01_UI_NOTIFICATION_HEADER_PVP_SEASON_MIDDLE",
               "IDS_TARVO_D01_UI_NOTIFICATION_DESC_PVP_SEASON_MIDDLE");
    }
    const auto beforeEnd = std::chrono::minutes(gameplay.MinutesBeforePvPEnd);
    DateTime endingSoon = end - beforeEnd;
    // With a lead of 60 minutes and an end at 12:00, the mark of 11:00 is past at 11:30, so the
    // lead is taken from the next end. The check below still drops a time that is not ahead.
    if (endingSoon < now) endingSoon = nextEnd - beforeEnd;
    if (endingSoon > now) {
      Schedule(LocalNotificationType::PVP_SeasonEndingSoon, endingSoon,
               "IDS_TARVO_D01_UI_NOTIFICATION_HEADER_PVP_SEASON_END",
               "IDS_TARVO_D01_UI_NOTIFICATION_DESC_PVP_SEASON_END");
    }
  }

  auto tours = TitleEventManager::GetEvents(tarvocore::GameEventType::WORLDTOUR, false);
  // Sorted by end, the first tour that ends after now is the one that ends soonest. With ends on
  // days 1, 3 and 5 and now on day 2, running ends on day 3 and next on day 5.
  std::ranges::sort(tours, {}, [](const auto& event) { return event->EndTime; });
  const auto running = std::ranges::find_if(tours, [now](const auto& event) { return event->EndTime > now; });
  if (running != tours.end()) {
    const auto next =
        std::find_if(running + 1, tours.end(), [now](const auto& event) { return event->EndTime > now; });
    Schedule(LocalNotificationType::PVE_NewEvent, (*running)->EndTime,
             "IDS_TARVO_D01_UI_NOTIFICATION_HEADER_NEW_PVE_EVENT",
             "IDS_TARVO_D01_UI_NOTIFICATION_DESC_NEW_PVE_EVENT");
    const auto beforeEnd = std::chrono::minutes(gameplay.MinutesBeforePvEEnd);
    DateTime endingSoon = (*running)->EndTime - beforeEnd;
    // Without a next tour the time stays in the past, and the check below drops the notice.
    if (endingSoon < now && next != tours.end()) endingSoon = (*next)->EndTime - beforeEnd;
    if (endingSoon > now) {
      Schedule(LocalNotificationType::PVE_EventEndingSoon, endingSoon,
               "IDS_TARVO_D01_UI_NOTIFICATION_HEADER_PVE_ENDING_SOON",
               "IDS_TARVO_D01_UI_NOTIFICATION_DESC_PVE_ENDING_SOON");
    }
  }

  PlayFabUserData::instance()->FortuneWheel().IsOpen(
      WhileAlive(this, [now](const std::optional<tarvocore::FortuneWheelStatus>& status) {
        // The status arrives through a callback and is compared with the time at which scheduling
        // began. A refresh at or before that time schedules nothing.
        if (!status || status->FutureRefresh <= now) return;
        Schedule(LocalNotificationType::ShopRefreshed, status->FutureRefresh,
                 "IDS_TARVO_D01_UI_NOTIFICATION_HEADER_TICKETS_REFILLED",
                 "IDS_TARVO_D01_UI_NOTIFICATION_DESC_TICKETS_REFILLED");
      }));
}

void NotificationManager::ShowDueNotices() {
  // The first call passes because noticesShownAt starts far in the past. After a pass at 100 s, a
  // call at 129 s returns and one at 130 s goes through.
  if (Time::RealElapsed() - noticesShownAt < SHOW_DUE_EVERY_SECONDS) return;
  noticesShownAt = Time::RealElapsed();
  LocalNotifications::ShowDue(TimeManager::instance()->ServerUtcNow());
}

}  // namespace tarvo
