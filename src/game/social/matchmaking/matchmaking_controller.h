#pragma once

#include "game/shell/singleton.h"

namespace tarvo {

/// Starts online matches. It lives in the boot scene.
class MatchmakingController : public Singleton<MatchmakingController> {
 public:
  /// Both players give the same two ids.
  void EnterFriendMatch(const std::string& challengerId, const std::string& challengedPlayerId,
                        const std::string& opponentDisplayName);
};

}  // namespace tarvo
