#pragma once

#include <string>
#include <string_view>

#include "game/shell/singleton.h"

namespace tarvo {

/// What the rest of the game asks of the application and tells it: the platform that it plays as, where a
/// match that is sought stands, and the device id by which this profile logs in without a user name. The boot
/// object, `GameManager`, is the one that fills it in; start-up itself stays with it. Main thread only.
class AppState : public Singleton<AppState> {
 public:
  enum class Platform { None, Mobile, Console };
  enum class MatchmakingState { Inactive, FindingGame, LoadingGame, PlayingGame };

  Platform platform() const { return forcedPlatform == Platform::None ? Platform::Mobile : forcedPlatform; }

  Platform forcedPlatform = Platform::None;
  /// The animation test bed runs instead of the game.
  bool isInTestbedMode = false;
  MatchmakingState MatchmakeState = MatchmakingState::Inactive;
  bool IsDisconnectedFromBattleServer = false;

  // The device id: the key to the account that this profile logs in to without a user name.

  /// Made and stored on first use.
  static std::string DeviceId();
  static void SetDeviceId(std::string_view id);
  static void GenerateNewRandomDeviceId();

 private:
  /// The setting that holds it.
  static std::string guestIdPrefKey();
};

}  // namespace tarvo
