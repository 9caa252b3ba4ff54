/*
 * Tells control messages from chat by their text, in both directions. Sending applies a message's
 * local effect first, such as opening the challenge popup, entering the match or recording the
 * chat line, and then hands the text to the connection. Receiving passes each kind to its handler.
 */
#include "base/strings.h"
#include "engine/os/device.h"
#include "game/backend/player/game_options.h"
#include "game/backend/player/play_fab_user_data.h"
#include "game/backend/session/play_fab_manager.h"
#include "game/shell/screens/ui_manager.h"
#include "game/social/chat/photon_controller.h"

namespace tarvo {

// With "\logoutallothers:abc" the second piece is "abc": false on the device with that id, true on
// another. Without a colon there is one piece, and the answer is false.
bool PhotonController::IsLogoutRequest(std::string_view message) {
  const std::vector<std::string> pieces = Split(message, ':');
  return pieces.size() > 1 && pieces[0] == LOGOUT_OTHER_DEVICES_MESSAGE &&
         pieces[1] != Device::UniqueIdentifier();
}

bool PhotonController::IsChatText(std::string_view message) const {
  // Only the first piece counts here, so a logout message from this very device is not taken for
  // chat either.
  return !IsMatchRequest(message) && !IsAcceptMatch(message) && !IsCanceledMatch(message) &&
         !IsDeclinedMatch(message) && !IsFriendRequest(message) && !IsRemoveFriend(message) &&
         Split(message, ':').front() != LOGOUT_OTHER_DEVICES_MESSAGE;
}

bool PhotonController::SendPrivateMessage(Id userName, const std::string& text) {
  // Also while the link is down: the player has given the challenge up, whether or not the friend hears of
  // it.
  if ((IsCanceledMatch(text) || IsDeclinedMatch(text)) && userName == pendingChallengedPlayerPlayFabId) {
    ForgetPendingOpponent();
  }
  if (!CanChat()) return false;

  const auto player = PlayFabUserData::instance();
  const std::string& ownId = PlayFabManager::instance()->PlayFabId;
  if (IsMatchRequest(text)) {
    // A second challenge stops here, unsent, while another is in progress.
    if (!BeginChallenge(userName)) return false;
  } else if (IsAcceptMatch(text)) {
    const FriendData* challenger = player->FindFriend(userName);
    EnterMatch(userName, ownId, challenger ? challenger->DisplayName : "");
  } else if (IsChatText(text)) {
    player->AddMessageToChatHistory(userName, ownId, text, 1);
  }
  return chatClient->SendPrivateMessage(userName, text);
}

void PhotonController::OnPrivateMessage(Id sender, const std::string& message,
                                        const std::string& channelName) {
  if (IsChatText(message)) {
    OnPrivateMessageReceived(sender, message, channelName);
  } else if (sender == PlayFabManager::instance()->PlayFabId) {
    // Control messages from the player's own account end in this branch; otherwise the copy of a
    // sent challenge would come back as a received one.
    if (!ignoreSelfMessaging && IsLogoutRequest(message)) StartRoutine(QuitForOtherDevice());
  } else if (IsMatchRequest(message)) {
    if (GameOptions::instance()->isMatchRequestOn()) TriggerMatchRequestNotification(sender);
  } else if (IsAcceptMatch(message)) {
    ProcessAcceptMatchRequest(sender);
  } else if (IsCanceledMatch(message) || IsDeclinedMatch(message)) {
    // One handler serves both, since the pending id shows whether the player's current challenge
    // is meant or a waiting one.
    ProcessDeclinedMatchRequest(sender);
  } else if (IsFriendRequest(message) || IsRemoveFriend(message)) {
    PlayFabUserData::instance()->UpdateFriendsList();
  }
}

Routine PhotonController::QuitForOtherDevice() {
  const PopupRequest notice = {.Title = "IDS_TARVO_D01_UI_SYSTEM_POPUP_HEADER_LOGOUT",
                               .Message = "IDS_TARVO_D01_UI_SYSTEM_POPUP_DESC_LOGOUT",
                               .Accept = ButtonAction{"IDS_TARVO_D01_UI_SYSTEMS_BTN_OK"}};
  co_await UIManager::RunGenericPopup(notice);
  Engine::Quit();
}

}  // namespace tarvo
