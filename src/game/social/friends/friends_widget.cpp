/*
 * Keeps the friends button's online count and badges current, and toggles the friends screen.
 * Start subscribes to the chat, player and session events and shows the state at hand. Each event
 * then works its figure out again from the shared stores instead of adding to a running count, so
 * a repeated event does no harm. OnDestroy takes the subscriptions back.
 */
#include "game/social/friends/friends_widget.h"

#include "engine/render/sprite.h"
#include "engine/text/label.h"
#include "game/backend/player/play_fab_user_data.h"
#include "game/backend/session/play_fab_manager.h"
#include "game/shell/screens/ui_manager.h"
#include "game/social/chat/photon_controller.h"
#include "game/social/friends/friend_screen.h"

namespace tarvo {

const RegisterComponent<FriendsWidget> REGISTRATION("FriendsWidget");

void FriendsWidget::Describe(Fields& fields) {
  fields.Optional("friendCount", friendCount);
  fields.Optional("RequestsBadge", RequestsBadge);
  fields.Optional("UnreadMessagesBadge", UnreadMessagesBadge);
  fields.Optional("UnreadMessagesText", UnreadMessagesText);
  fields.Handler("Exposed_ToggleFriendScreen", &FriendsWidget::Exposed_ToggleFriendScreen);
}

void FriendsWidget::Start() {
  AdjustOnlineCount();
  const auto chat = PhotonController::instance();
  chat->onOnlineStatusChanged.Subscribe(this, [this](const std::string&, bool) { AdjustOnlineCount(); });
  chat->OnPrivateMessageReceived.Subscribe(
      this, [this](const std::string&, const std::string&, const std::string&) { UpdateUnreadMessages(); });
  const auto player = PlayFabUserData::instance();
  player->onFriendRequestsChanged.Subscribe(this, &FriendsWidget::AdjustRequestCount);
  const auto session = PlayFabManager::instance();
  session->onMessagesUploaded.Subscribe(this, &FriendsWidget::UpdateUnreadMessages);
  session->onChatHistoryReceived.Subscribe(this, &FriendsWidget::UpdateUnreadMessages);
  // The list is read at each log-in; until then the store holds none.
  player->Friends ? AdjustRequestCount() : player->UpdateFriendRequests();
  // Chats stored before this widget started raise no further event for it, so the badge is set
  // once by hand.
  UpdateUnreadMessages();
}

// The subscriptions refer to this widget, and one left behind would call into a destroyed object.
// The managers may be gone first when the game shuts down, so each is tested here, unlike in
// Start.
void FriendsWidget::OnDestroy() {
  if (const auto chat = PhotonController::instance()) {
    chat->onOnlineStatusChanged.Unsubscribe(this);
    chat->OnPrivateMessageReceived.Unsubscribe(this);
  }
  if (const auto player = PlayFabUserData::instance()) player->onFriendRequestsChanged.Unsubscribe(this);
  if (const auto session = PlayFabManager::instance()) {
    session->onMessagesUploaded.Unsubscribe(this);
    session->onChatHistoryReceived.Unsubscribe(this);
  }
}

void FriendsWidget::AdjustOnlineCount() {
  if (friendCount) friendCount->SetText(std::to_string(PhotonController::GetCurrentOnlineUsers()));
}

void FriendsWidget::AdjustRequestCount() {
  if (RequestsBadge) RequestsBadge->SetActive(!PlayFabUserData::instance()->FriendRequests.empty());
}

void FriendsWidget::UpdateUnreadMessages() {
  AdjustUnreadMessagesBadge(UnreadMessagesExist());
}

// Counts friends, not lines: with three unread lines from one friend, a fully read chat with a
// second and no stored chat with a third, the result is 1. It is 0 while the friend list has not
// been loaded.
int FriendsWidget::UnreadMessagesExist() {
  const auto& friends = PlayFabUserData::instance()->Friends;
  if (!friends) return 0;
  const auto& histories = PlayFabManager::instance()->ChatHistory;
  int count = 0;
  for (const auto& [id, entry] : *friends) {
    const auto found = histories.find(id);
    if (found == histories.end()) continue;
    if (std::ranges::any_of(found->second.Messages, [](const auto& line) { return line->IsRead == 0; }))
      ++count;
  }
  return count;
}

// At 0 the badge is hidden and its text left unchanged.
void FriendsWidget::AdjustUnreadMessagesBadge(int numUnread) {
  if (!UnreadMessagesBadge) return;
  UnreadMessagesBadge->SetActive(numUnread > 0);
  if (numUnread > 0 && UnreadMessagesText) UnreadMessagesText->SetText(std::to_string(numUnread));
}

void FriendsWidget::Exposed_ToggleFriendScreen() {
  // Holding the screen from an earlier opening does not mean that it is up, so IsInteractable
  // decides between closing it and opening it again.
  if (friendsScreenObject && friendsScreenObject->IsInteractable()) {
    friendsScreenObject->ShowScreen(false);
    return;
  }
  // The screen is handed over through a callback, by which time this button may have gone, hence
  // WhileAlive. The handle kept here is what lets the next press close the screen.
  UIManager::instance()->ShowScreen(ScreenNames::FriendScreen, {},
                                    WhileAlive(this, [this](TarvoScreen& screen) {
                                      if (auto* friends = dynamic_cast<FriendScreen*>(&screen)) {
                                        friendsScreenObject = *friends;
                                      }
                                    }));
}

}  // namespace tarvo
