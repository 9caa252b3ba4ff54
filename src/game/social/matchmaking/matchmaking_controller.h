#pragma once

#include "game/shell/singleton.h"

namespace tarvocore {
class Packet;
}

namespace tarvo {

/// Starts online matches: it opens the connection screen, and turns the battle information that this brings
/// into the battle screen. It lives in the boot scene and keeps nothing between matches.
class MatchmakingController : public Singleton<MatchmakingController> {
 public:
  void SearchForOpponent();
  /// Both players give the same two ids.
  void EnterFriendMatch(const std::string& challengerId, const std::string& challengedPlayerId,
                        const std::string& opponentDisplayName);

 private:
  /// Without both ids it is a ranked match.
  void ConnectToServer(const std::string& challengerId, const std::string& challengedPlayerId,
                       const std::string& opponentDisplayName);
  void OnConnectionEstablished(tarvocore::Packet& gameInitData);
  /// Closes the screen and leaves the link as it is.
  void CancelConnection();
  void DisconnectConnectionScreenEvents();
};

}  // namespace tarvo
