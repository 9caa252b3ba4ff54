#pragma once

#include "game/backend/session/login_results.h"
#include "game/shell/singleton.h"

namespace tarvo {

/// The boot object, which lives in the boot scene for the whole run.
class GameManager : public Singleton<GameManager> {
 public:
  using LoginReturn = tarvo::LoginReturn;
  using LinkReturn = tarvo::LinkReturn;

  enum class Platform { None, Mobile, Console };
  enum class MatchmakingState { Inactive, FindingGame, LoadingGame, PlayingGame };

  Platform platform() const { return forcedPlatform == Platform::None ? Platform::Mobile : forcedPlatform; }

  Platform forcedPlatform = Platform::None;
  /// The animation test bed runs instead of the game.
  bool isInTestbedMode = false;
  MatchmakingState MatchmakeState = MatchmakingState::Inactive;

  // The device id: the key to the account that this profile logs in to without a user name.

  /// Made and stored on first use.
  static std::string DeviceId();
  static void SetDeviceId(std::string_view id);
  static void GenerateNewRandomDeviceId();
  /// Makes this device open the account that is logged in.
  static void OverwriteDeviceIdWithPlayFabCustomId();
};

}  // namespace tarvo
