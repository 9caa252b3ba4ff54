#include "game/shell/network/connectivity_manager.h"

#include <fmt/core.h>

#include "base/random_source.h"
#include "base/strings.h"
#include "core/data/constants.h"
#include "engine/os/web_request.h"
#include "services/launch_settings.h"

namespace tarvo {
namespace {

const RegisterComponent<ConnectivityManager> REGISTRATION("ConnectivityManager");

constexpr int HTML_RETRY_REQUEST_COUNT = 3;
constexpr float HTML_TIMEOUT_DELAY = 0.5f;
constexpr std::string_view HTML_SERVER_SUCCESS_RESPONSE = "ok";

}  // namespace

Routine ConnectivityManager::IsInternetAvailableCoroutine() {
  bool passed = false;
  co_await ProbePage(tarvocore::Constants::CONNECTION_SERVER_URL, passed);
  if (!passed) co_await ProbePage(tarvocore::Constants::CONNECTION_SERVER_URL_BACKUP, passed);

  const bool wasConnected = std::exchange(isConnected, passed);
  if (passed && !wasConnected) {
    co_await NextFrame();
    CallbackOnConnection();
  } else if (!passed && wasConnected) {
    CallbackOnConnectionLost();
  }
  CallbackOnInternetCheckFinished();
}

Routine ConnectivityManager::ProbePage(std::string_view path, bool& passed) {
  // The random query keeps a cache from answering.
  const auto request = WebRequest::Get(
      fmt::format("{}?+={}", LaunchSettings::Current().UrlOf(path), Engine::Random().Value()));
  co_await Until([&] { return request->IsDone(); });
  for (int judgement = 0; judgement < HTML_RETRY_REQUEST_COUNT && !passed; ++judgement) {
    co_await Seconds(HTML_TIMEOUT_DELAY);
    passed = request->Succeeded() && ContainsText(request->Body(), HTML_SERVER_SUCCESS_RESPONSE);
  }
}

}  // namespace tarvo
