/*
 * Measures how far the backend's clock is ahead of the device's, on request and whenever the game
 * comes back. If the backend says 12:05 when the device says 12:00, the offset is five minutes.
 */
#include "game/shell/network/time_manager.h"

#include "services/backend_client.h"

namespace tarvo {

const RegisterComponent<TimeManager> REGISTRATION("TimeManager");

void TimeManager::CalculateClientTimeOffset(const std::function<void()>& onTimeReceived) {
  BackendClient::Current().Fetch<DateTime>(
      "GetTime", {}, "Time",
      WhileAlive(this, [this](DateTime serverTime) { ClientTimeOffset = serverTime - Time::UtcNow(); }),
      WhileAlive(this, [this](const BackendError&) { ClientTimeOffset = {}; }));
  if (onTimeReceived) onTimeReceived();
}

void TimeManager::OnAppPause(bool paused) {
  // A device clock that was changed while the game was away would make the old offset wrong.
  if (!paused && BackendClient::Current().IsLoggedIn()) CalculateClientTimeOffset();
}

}  // namespace tarvo
