/*
 * Queues notices and shows them one at a time, when the game is in a fit state for it. Notices
 * come from authored records, from callers, or from the update list in the title data. `Update`
 * takes the front notice and `Show` hands it to a screen of its own, a flyover or a popup, then
 * waits for that to end. `IsShowingNotification` holds the queue back meanwhile. Updates follow a
 * second path alongside: their IDs wait in `UpdatesToShow` in the same order as their notices,
 * until the player acknowledges them.
 */
#include "game/home/notifications/notification_manager.h"

#include "base/enum_names.h"
#include "base/log.h"
#include "base/strings.h"
#include "core/data/constants.h"
#include "engine/ui/rect_transform.h"
#include "game/backend/player/play_fab_user_data.h"
#include "game/backend/session/play_fab_manager.h"
#include "game/battle/director/battle_manager.h"
#include "game/content/audio/audio_manager.h"
#include "game/shell/guidance/tutorial_state.h"
#include "game/shell/screens/ui_manager.h"

namespace tarvo {
namespace {

const RegisterComponent<NotificationManager> REGISTRATION("NotificationManager");

constexpr const char* OK_TERM = "IDS_TARVO_D01_UI_SYSTEMS_BTN_OK";

std::vector<NotificationAction> ActionsOf(const NotificationData& notification) {
  if (!notification.actions.empty()) return notification.actions;
  return {{OK_TERM, GenericNotification::NotificationButtonType::Success}};
}

}  // namespace

void NotificationManager::Describe(Fields& fields) {
  fields.Optional("NotificationInstances", NotificationInstances);
  fields.Optional("GenericNotificationPrefab", GenericNotificationPrefab);
  fields.Handler("ShowGameNotificationRequest", &NotificationManager::ShowGameNotificationRequest);
  fields.Handler("Exposed_ContinueToTarvoScreen", &NotificationManager::Exposed_ContinueToTarvoScreen);
  fields.Handler("Exposed_ShowPushNotificationRequest",
                 &NotificationManager::Exposed_ShowPushNotificationRequest);
  fields.Handler("Exposed_DelayPushNotificationRequest",
                 &NotificationManager::Exposed_DelayPushNotificationRequest);
}

void NotificationManager::Start() {
  Rating.Initialize();
  BattleManager::OnVictoryShown().Subscribe(this, [this](bool player1Won) { WonLastBattle = player1Won; });
  SetHasAcceptedPushNotifications(true);
  if (const auto session = PlayFabManager::instance()) {
    session->onTitleDataChanged.Subscribe(this, &NotificationManager::SetupPushNotifications);
  }
  if (const auto session = PlayFabManager::instance()) {
    session->onPlayerLogin.Subscribe(this, [this] { hasJustLoggedIn = true; });
    session->onTitleDataChanged.Subscribe(this, &NotificationManager::OnTitleDataChanged);
  }
  // A lookup by type stops at the first match, so a second record of the same type would never be
  // used. It is only logged.
  std::set<NotificationInstanceType> types;
  for (const auto& record : NotificationInstances) {
    if (types.insert(record.instanceType).second) continue;
    Log::Error("Tarvo.NotificationManager: {} has two records", EnumName(record.instanceType));
  }
}

// Throws if no record has this type. The notice is a copy, so changes to it don't reach the
// record.
NotificationManager::NotificationPtr NotificationManager::EnqueueNotification(NotificationInstanceType type) {
  const auto record = std::ranges::find(NotificationInstances, type, &NotificationInstance::instanceType);
  if (record == NotificationInstances.end()) {
    throw std::invalid_argument(fmt::format("There is no notification of type {}", EnumName(type)));
  }
  NotificationData notification{.title = record->title,
                                .message = record->message,
                                .style = record->style,
                                .popupPrefabOverride = record->popupPrefabOverride};
  for (const auto& action : record->actions) {
    // The listeners are copied into the action, which therefore doesn't depend on the record.
    const auto onClick = [listeners = action.OnClick] {
      for (const AuthoredListener& listener : listeners) {
        listener.Call(Json());
      }
    };
    notification.actions.push_back({action.text, action.button, onClick});
  }
  return EnqueueNotification(std::make_shared<NotificationData>(std::move(notification)));
}

NotificationManager::NotificationPtr NotificationManager::EnqueueNotification(NotificationPtr notification) {
  // The caller gets the same object that the queue holds. Setting `isCancelled` on it before its
  // turn is enough to keep it from being shown.
  return queue.emplace_back(std::move(notification));
}

void NotificationManager::CheckTriggers() {
  Rating.CheckTriggers();
  // The flag is cleared after the rating check, so a win doesn't carry over to the next check.
  WonLastBattle = false;
}

void NotificationManager::ShowGameNotificationRequest() {
  EnqueueNotification(NotificationInstanceType::PushNotificationRequest);
}

void NotificationManager::Exposed_ContinueToTarvoScreen(std::string screenTemplate) {
  UIManager::instance()->ShowScreen(screenTemplate);
}

// A notice that may not be shown yet stays in the queue. The test for an active screen also
// matters to `ShowFlyover`, which uses that screen without checking.
bool NotificationManager::MayShowNotification() const {
  if (IsShowingNotification || InBootFlow) return false;
  const UIManager& ui = *UIManager::instance();
  return !ui.IsScreenLoading() && !TutorialState::IsInMainTutorial() && !ui.IsInGameplayOrMatchmaking() &&
         ui.CurrentActiveScreen();
}

void NotificationManager::Update() {
  ShowDueNotices();
  if (queue.empty() || !MayShowNotification()) return;
  // The notice leaves the queue before it is shown. A cancelled one is dropped without
  // `OnCleared`, and the next waits for a later update.
  const NotificationPtr notification = std::move(queue.front());
  queue.pop_front();
  if (!notification->isCancelled) StartRoutine(Show(notification));
}

Routine NotificationManager::Show(NotificationPtr notification) {
  IsShowingNotification = true;
  // A routine of its own, so that the queue goes on however it ends.
  const RoutineHandle showing =
      StartRoutine(notification->popupPrefabOverride                   ? ShowOverride(notification)
                   : notification->style == NotificationStyle::Flyover ? ShowFlyover(notification)
                                                                       : ShowPopup(notification));
  co_await showing;
  // The flag is lowered before the handler is called, so the queue is already free while
  // `OnCleared` runs.
  IsShowingNotification = false;
  if (notification->OnCleared) notification->OnCleared(*notification);
}

Routine NotificationManager::ShowOverride(NotificationPtr notification) {
  UIManager::instance()->ShowScreen(*notification->popupPrefabOverride, notification->screenData);
  const Handle<TarvoScreen> screen =
      UIManager::instance()->GetScreen(notification->popupPrefabOverride.Get());
  // The wait ends when the screen is destroyed or switched off. If no screen was found it ends at
  // once.
  co_await While([&] { return screen && screen->GetNode().IsActiveSelf(); });
}

Routine NotificationManager::ShowPopup(NotificationPtr notification) {
  const auto actions = ActionsOf(*notification);
  PopupRequest request{.Title = notification->title,
                       .Message = notification->message,
                       .Accept = ButtonAction{actions[0].text, actions[0].OnClick}};
  // Actions past the second have no place in a popup and are left out.
  if (actions.size() > 1) request.Cancel = ButtonAction{actions[1].text, actions[1].OnClick};
  return UIManager::RunGenericPopup(std::move(request));
}

Routine NotificationManager::ShowFlyover(NotificationPtr notification) {
  Node& screen = UIManager::instance()->CurrentActiveScreen()->GetNode();
  // One banner serves successive flyovers. It is a child of the screen it lies over, so it may
  // have been destroyed with that screen and is then made anew.
  if (!banner) banner = Instantiate(GenericNotificationPrefab, &screen);
  // A reused banner may still hang below the screen of an earlier notice.
  banner->GetNode().SetParent(&screen, Keep::Local);
  banner->GetNode().SetAsLastSibling();
  RectOf(*banner).SetAnchoredPosition({0, 0});

  banner->SetMessage(notification->message);
  // Buttons left from the last notice are hidden first. This has to come before `SetButton`, which
  // shows the ones needed now.
  banner->Init();
  // The flag is shared because the banner's handler may outlive this routine.
  const auto isDismissed = std::make_shared<bool>(false);
  banner->OnDismissed = [isDismissed] { *isDismissed = true; };
  for (const auto& action : ActionsOf(*notification)) {
    // An action whose slot is `Invalid` or lacking in the template gets no button.
    banner->SetButton(action.button, action.text, action.OnClick);
  }
  banner->Display();
  AudioManager::instance()->PlayOneShot("event:/UI/UI_Notification");

  // It hides itself when it has been answered, but it can also go with its screen.
  co_await While([this, dismissed = isDismissed.get()] {
    return !*dismissed && banner && banner->GetNode().IsActiveInHierarchy();
  });
  // The banner went with its screen, so there is nothing left to tidy.
  if (!banner) co_return;
  banner->OnDismissed = nullptr;
  // If the wait ended because the screen was hidden, the banner hasn't slid out, so it is put away
  // here.
  banner->Init();
}

/// A log-in is followed by a load of the title data, and only that has the notices of updates.
void NotificationManager::OnTitleDataChanged() {
  if (PlayFabManager::instance()->HasTitleDataFailed()) return;
  // The mark is cleared by the first load that succeeds, so later loads in the same session add
  // nothing. A failed load returns above and leaves the mark for the next one.
  if (std::exchange(hasJustLoggedIn, false)) AddUpdateNotifications();
}

void NotificationManager::AddUpdateNotifications() {
  PlayFabManager& session = *PlayFabManager::instance();
  auto updates = session.GetTitleData<std::vector<tarvocore::UpdateInfo>>(tarvocore::Constants::UPDATE_INFO);
  if (!updates || updates->empty()) return;
  // Ascending order is essential, because only one number is stored as seen. If 5 were
  // acknowledged before 4, the stored 5 would hide 4 for good.
  std::ranges::sort(*updates, {}, &tarvocore::UpdateInfo::ID);

  // The answer can come after this method has returned, so the updates are captured by value.
  const auto onData = [this, updates](const tarvocore::UserDataMap& data, const OptionalError&) {
    const auto stored = data.find(tarvocore::LastUpdateSeen);
    // A missing or unreadable number counts as 0, so every update with a positive ID is then
    // shown.
    const int lastSeen = stored == data.end() ? 0 : ParseInt(stored->second.Value).value_or(0);
    for (const auto& update : *updates) {
      // With 3 stored and updates 2, 4 and 5, the last two are queued. The second test skips those
      // still waiting from an earlier log-in.
      if (update.ID > lastSeen && std::ranges::count(UpdatesToShow, update.ID) == 0) EnqueueUpdate(update);
    }
  };
  session.GetUserData(session.PlayFabId, {tarvocore::LastUpdateSeen}, WhileAlive(this, onData));
}

// The ID and the notice are added together, which keeps both queues in step.
void NotificationManager::EnqueueUpdate(const tarvocore::UpdateInfo& update) {
  UpdatesToShow.push_back(update.ID);
  const NotificationAction acknowledge{.text = OK_TERM,
                                       .OnClick = WhileAlive(this, [this] { MarkUpdateAsSeen(); })};
  EnqueueNotification(std::make_shared<NotificationData>(
      NotificationData{.title = update.Header, .message = update.Text, .actions = {acknowledge}}));
}

// The front ID belongs to the notice just acknowledged, since notices are shown in order and one
// at a time. After 4 is acknowledged with 5 still waiting, 4 is stored, and the next log-in can
// offer 5 again.
void NotificationManager::MarkUpdateAsSeen() {
  if (UpdatesToShow.empty()) return;
  PlayFabUserData::WriteUserData(tarvocore::LastUpdateSeen, std::to_string(UpdatesToShow.front()),
                                 tarvocore::UserDataPermission::Public);
  UpdatesToShow.pop_front();
}

}  // namespace tarvo
