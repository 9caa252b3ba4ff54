#include "base/strings.h"
#include "engine/os/device.h"
#include "game/backend/player/play_fab_user_data.h"
#include "game/backend/session/play_fab_manager.h"
#include "game/social/chat/photon_controller.h"

namespace tarvo {

bool PhotonController::IsLogoutRequest(std::string_view message) {
  const std::vector<std::string> pieces = Split(message, ':');
  return pieces.size() > 1 && pieces[0] == LOGOUT_OTHER_DEVICES_MESSAGE &&
         pieces[1] != Device::UniqueIdentifier();
}

bool PhotonController::IsChatText(std::string_view message) const {
  return !IsMatchRequest(message) && !IsAcceptMatch(message) && !IsCanceledMatch(message) &&
         !IsDeclinedMatch(message) && !IsFriendRequest(message) && !IsRemoveFriend(message) &&
         Split(message, ':').front() != LOGOUT_OTHER_DEVICES_MESSAGE;
}

bool PhotonController::SendPrivateMessage(Id userName, const std::string& text) {
  if (!CanChat()) return false;
  if (IsChatText(text)) {
    PlayFabUserData::instance()->AddMessageToChatHistory(userName, PlayFabManager::instance()->PlayFabId,
                                                         text, 1);
  }
  return chatClient->SendPrivateMessage(userName, text);
}

void PhotonController::OnPrivateMessage(Id sender, const std::string& message,
                                        const std::string& channelName) {
  if (IsChatText(message)) return OnPrivateMessageReceived(sender, message, channelName);
  if (sender == PlayFabManager::instance()->PlayFabId) return;
  if (IsFriendRequest(message) || IsRemoveFriend(message)) PlayFabUserData::instance()->UpdateFriendsList();
}

}  // namespace tarvo
