#pragma once

#include <deque>

#include "core/progression/title_records.h"
#include "game/home/notifications/notification_data.h"
#include "game/home/rating/rating_manager.h"
#include "game/shell/singleton.h"

namespace tarvo {

/// Where in-game notices wait for their turn. They are shown one at a time, and never during start-up, the
/// main tutorial, matchmaking or a battle. It lives in the boot scene, which gives it a record for each type.
class NotificationManager : public LazySingleton<NotificationManager> {
 public:
  using NotificationPtr = std::shared_ptr<NotificationData>;

  void Describe(Fields& fields) override;

  /// Throws `std::invalid_argument` for a type that has no record.
  NotificationPtr EnqueueNotification(NotificationInstanceType type);
  NotificationPtr EnqueueNotification(NotificationPtr notification);
  /// It is dropped when its turn comes. One that is showing stays.
  static void CancelNotification(NotificationData& notification) { notification.isCancelled = true; }
  /// Oldest first.
  const std::deque<NotificationPtr>& Queue() const { return queue; }

  /// Called by the screens that the player comes back to after a battle.
  void CheckTriggers();
  void ShowGameNotificationRequest();

  // Local notices, for when the player is away. The desktop has no push service, so nothing is registered.

  static constexpr const char* ACCEPTED_PUSH_NOTIFICATIONS = "PushNotification";
  static constexpr const char* LAST_PUSH_NOTIFICATIONS_REQUEST = "PushNotificationRequest";

  static bool HasAcceptedPushNotifications();
  static void SetHasAcceptedPushNotifications(bool value);
  static DateTime LastPushNotificationRequest();
  static void SetLastPushNotificationRequest(DateTime value);
  /// Once a run, at the first title data: schedules the local notices.
  void SetupPushNotifications();
  /// Schedules the season's, the world tour's and the prize wheel's notices from now.
  void ScheduleLocalNotifications();
  void Exposed_ShowPushNotificationRequest();
  void Exposed_DelayPushNotificationRequest();
  void Exposed_ContinueToTarvoScreen(std::string screenTemplate);

  /// Set when the winner of a battle poses.
  bool WonLastBattle = false;
  /// Holds every notice back until a home screen clears it.
  bool InBootFlow = true;
  bool IsShowingNotification = false;
  RatingManager Rating;

 private:
  void Start() override;
  void Update() override;

  bool MayShowNotification() const;
  Routine Show(NotificationPtr notification);
  static Routine ShowOverride(NotificationPtr notification);
  static Routine ShowPopup(NotificationPtr notification);
  Routine ShowFlyover(NotificationPtr notification);

  void OnTitleDataChanged();
  void ShowDueNotices();
  void AddUpdateNotifications();
  void EnqueueUpdate(const tarvocore::UpdateInfo& update);
  void MarkUpdateAsSeen();

  std::vector<NotificationInstance> NotificationInstances;
  Handle<GenericNotification> GenericNotificationPrefab;

  std::deque<NotificationPtr> queue;
  Handle<GenericNotification> banner;
  std::deque<int> UpdatesToShow;  // Queued, and not yet acknowledged.
  bool hasJustLoggedIn = false;
  double noticesShownAt = -1e9;
};

}  // namespace tarvo
