/*
 * Logs backend errors, keeps the remembered credentials and starts loading the title data after a
 * log-in. The username lies in StoredSettings, while the password and the device token go to
 * CredentialStore. Each key begins with the TitleId, so titles with different ids do not read each
 * other's entries.
 */
#include "game/backend/session/play_fab_manager.h"

#include "base/log.h"
#include "engine/os/stored_settings.h"
#include "game/backend/analytics/tarvo_event.h"
#include "services/credential_store.h"
#include "services/launch_settings.h"

namespace tarvo {

const RegisterComponent<PlayFabManager> REGISTRATION("PlayFabManager");

void PlayFabManager::Start() {
  TarvoEvent::instance()->SetPlayfabTitleID(LaunchSettings::Current().TitleId);
  onPlayerLogin.Subscribe(this, [this] { GetTitleData(); });
}

void PlayFabManager::LogPlayFabError(const BackendError& error, std::string_view methodName) {
  if (!methodName.empty()) Log::Info("[PlayFabError] {}", methodName);
  // The server's texts go through Write because the first argument of Info is a format string, in
  // which braces have a meaning.
  Log::Write(LogLevel::Info, error.Message);
  for (const auto& [name, messages] : error.Details) {
    Log::Write(LogLevel::Info, name);
    for (const std::string& message : messages)
      Log::Write(LogLevel::Info, message);
  }
}

BackendErrorCallback PlayFabManager::LogErrorAs(std::string methodName, BackendErrorCallback then) {
  // The callback owns the name and the next callback, as the error may arrive long after the
  // caller has returned.
  return [methodName = std::move(methodName), then = std::move(then)](const BackendError& error) {
    LogPlayFabError(error, methodName);
    CallIfSet(then, error);
  };
}

BackendErrorCallback PlayFabManager::LogErrorAfter(BackendErrorCallback first, std::string methodName) {
  return [first = std::move(first), methodName = std::move(methodName)](const BackendError& error) {
    CallIfSet(first, error);
    LogPlayFabError(error, methodName);
  };
}

std::string PlayFabManager::usernamePrefKey() {
  // A TitleId of "AB12" gives the key "AB12PlayFabUsername". Changing the suffix would leave names
  // that are already stored out of reach.
  return LaunchSettings::Current().TitleId + "PlayFabUsername";
}

std::string PlayFabManager::passwordPrefKey() {
  return LaunchSettings::Current().TitleId + "PlayFabPassword";
}

std::string PlayFabManager::Username() {
  return StoredSettings::GetString(usernamePrefKey());
}

void PlayFabManager::SetUsername(std::string_view value) {
  StoredSettings::SetString(usernamePrefKey(), value);
}

std::string PlayFabManager::Password() {
  return CredentialStore::Get(passwordPrefKey());
}

void PlayFabManager::SetPassword(std::string_view value) {
  CredentialStore::Set(passwordPrefKey(), value);
}

std::string PlayFabManager::deviceTokenPrefKey() {
  return LaunchSettings::Current().TitleId + "PlayFabDeviceToken";
}

std::string PlayFabManager::DeviceToken() {
  return CredentialStore::Get(deviceTokenPrefKey());
}

void PlayFabManager::SetDeviceToken(std::string_view value) {
  CredentialStore::Set(deviceTokenPrefKey(), value);
}

}  // namespace tarvo
