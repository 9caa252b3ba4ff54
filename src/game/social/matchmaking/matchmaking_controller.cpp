#include "game/social/matchmaking/matchmaking_controller.h"

#include "core/rules/friend_ticket.h"
#include "game/backend/game_data.h"
#include "game/shell/screens/ui_manager.h"
#include "game/social/matchmaking/connection_screen.h"

namespace tarvo {

const RegisterComponent<MatchmakingController> REGISTRATION("MatchmakingController");

void MatchmakingController::EnterFriendMatch(const std::string& challengerId,
                                             const std::string& challengedPlayerId,
                                             const std::string& opponentDisplayName) {
  GameData::Mode().CurrentGameMode = tarvocore::GameMode::PVPOnlineFriends;
  const ConnectionScreen::FriendMatchParameters match = {
      tarvocore::GetFriendMatchRoomTicket(challengerId, challengedPlayerId), opponentDisplayName};
  UIManager::instance()->ShowScreen(ScreenNames::ConnectionScreen, {match});
}

}  // namespace tarvo
