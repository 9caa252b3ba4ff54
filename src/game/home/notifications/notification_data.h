#pragma once

// The notices that `NotificationManager` shows, and the authored records that it makes them from.

#include "engine/scene/authored_event.h"
#include "game/home/notifications/generic_notification.h"
#include "game/shell/screens/tarvo_screen.h"

namespace tarvo {

enum class NotificationInstanceType {
  CharactersAvailable,
  FriendRequest,
  TicketsRefilled,
  PushNotificationRequest,
  MatchRequest,
};

enum class NotificationStyle { Popup, Flyover };

struct NotificationAction {
  std::string text;
  /// Only a flyover has slots.
  GenericNotification::NotificationButtonType button = GenericNotification::NotificationButtonType::Invalid;
  std::function<void()> OnClick = {};
};

struct NotificationData;
using NotificationClearedHandler = std::function<void(NotificationData&)>;

/// One notice. Whoever queued it may change it until it is shown.
struct NotificationData {
  std::string title = {};
  std::string message = {};
  NotificationStyle style = NotificationStyle::Popup;
  /// With none there is an OK button. A popup shows the first two, to accept and to cancel.
  std::vector<NotificationAction> actions = {};
  bool isCancelled = false;
  /// The template of a screen that shows it instead, and that screen's options.
  Handle<TarvoScreen> popupPrefabOverride = {};
  ScreenOptions screenData = {};
  /// Called when it closes, but not when it was cancelled.
  NotificationClearedHandler OnCleared = {};
};

struct NotificationInstanceAction {
  void Describe(Fields& fields) {
    fields.Required("text", text);
    fields.Optional("button", button);
    fields.Optional("OnClick", OnClick);
  }

  std::string text;
  GenericNotification::NotificationButtonType button = GenericNotification::NotificationButtonType::Success;
  std::vector<AuthoredListener> OnClick;
};

/// What every notice of one type starts out as.
struct NotificationInstance {
  void Describe(Fields& fields) {
    fields.Required("instanceType", instanceType);
    fields.Optional("title", title);
    fields.Optional("message", message);
    fields.Optional("style", style);
    fields.Optional("actions", actions);
    fields.Optional("popupPrefabOverride", popupPrefabOverride);
  }

  NotificationInstanceType instanceType = {};
  std::string title;
  std::string message;
  NotificationStyle style = NotificationStyle::Popup;
  std::vector<NotificationInstanceAction> actions;
  Handle<TarvoScreen> popupPrefabOverride;
};

}  // namespace tarvo
