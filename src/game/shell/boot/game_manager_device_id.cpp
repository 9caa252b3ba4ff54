#include "engine/os/stored_settings.h"
#include "game/backend/session/play_fab_manager.h"
#include "game/shell/boot/game_manager.h"
#include "game/shell/client_constants.h"

namespace tarvo {

std::string GameManager::DeviceId() {
  std::string id = StoredSettings::GetString(PlayFabManager::guestIdPrefKey());
  if (id.empty()) SetDeviceId(id = ClientConstants::GetDeviceId());
  return id;
}

void GameManager::SetDeviceId(std::string_view id) {
  StoredSettings::SetString(PlayFabManager::guestIdPrefKey(), id);
  StoredSettings::Save();  // Before the backend can know the id: losing it would lose the account.
}

void GameManager::GenerateNewRandomDeviceId() {
  SetDeviceId(ClientConstants::GetRandomDeviceId());
}

void GameManager::OverwriteDeviceIdWithPlayFabCustomId() {
  SetDeviceId(PlayFabManager::instance()->AccountInfoCustomId());
}

}  // namespace tarvo
