#include "game/shell/app_state.h"

#include "engine/os/stored_settings.h"
#include "game/shell/client_constants.h"
#include "services/launch_settings.h"

namespace tarvo {

std::string AppState::DeviceId() {
  std::string id = StoredSettings::GetString(guestIdPrefKey());
  if (id.empty()) SetDeviceId(id = ClientConstants::GetDeviceId());
  return id;
}

void AppState::SetDeviceId(std::string_view id) {
  StoredSettings::SetString(guestIdPrefKey(), id);
  StoredSettings::Save();  // Before the backend can know the id: losing it would lose the account.
}

void AppState::GenerateNewRandomDeviceId() {
  SetDeviceId(ClientConstants::GetRandomDeviceId());
}

std::string AppState::guestIdPrefKey() {
  return LaunchSettings::Current().TitleId + "PlayFabGuestId";
}

}  // namespace tarvo
