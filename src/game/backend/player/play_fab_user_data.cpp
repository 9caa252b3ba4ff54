#include "game/backend/player/play_fab_user_data.h"

#include "game/backend/session/play_fab_manager.h"

namespace tarvo {

const RegisterComponent<PlayFabUserData> REGISTRATION("PlayFabUserData");

void PlayFabUserData::Start() {
  PlayFabManager::instance()->onPlayerLogin.Subscribe(this, &PlayFabUserData::UpdatePlayerSegments);
}

DateTime PlayFabUserData::CurrentLoginTime() const {
  const bool isKnown = UserAccountInfo && UserAccountInfo->LastLogin != DateTime::MinValue();
  return isKnown ? UserAccountInfo->LastLogin : Time::UtcNow();
}

}  // namespace tarvo
