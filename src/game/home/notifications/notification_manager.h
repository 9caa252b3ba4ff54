#pragma once

#include <deque>

#include "game/shell/screens/screen_options.h"
#include "game/shell/singleton.h"

namespace tarvo {

enum class NotificationInstanceType {
  CharactersAvailable,
  FriendRequest,
  TicketsRefilled,
  PushNotificationRequest,
  MatchRequest,
};

/// One notice. Whoever queued it may change it until it is shown.
struct NotificationData {
  NotificationInstanceType instanceType = {};
  bool isCancelled = false;
  /// The options of the screen that shows it.
  ScreenOptions screenData = {};
  /// Called when it closes, but not when it was cancelled.
  std::function<void(NotificationData&)> OnCleared = {};
};

/// Where in-game notices wait for their turn.
class NotificationManager : public LazySingleton<NotificationManager> {
 public:
  using NotificationPtr = std::shared_ptr<NotificationData>;

  NotificationPtr EnqueueNotification(NotificationInstanceType type) {
    return queue.emplace_back(std::make_shared<NotificationData>(NotificationData{type}));
  }
  /// It is dropped when its turn comes.
  static void CancelNotification(NotificationData& notification) { notification.isCancelled = true; }
  /// Oldest first.
  const std::deque<NotificationPtr>& Queue() const { return queue; }

  /// Set when the winner of a battle poses.
  bool WonLastBattle = false;

 private:
  std::deque<NotificationPtr> queue;
};

}  // namespace tarvo
