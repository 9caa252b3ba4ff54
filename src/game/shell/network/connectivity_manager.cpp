/*
 * Finds out whether the server answers and announces the changes. The timer, a retry and outside
 * callers all end in `Probe`, which tries the main page, then the backup, and compares the outcome
 * with `isConnected`. A change, or a forced request, goes through `AnnounceConnection` or
 * `AnnounceLoss`, which close or show the popup and raise the events. `CurrentlyChecking` holds
 * the timer back until the announcement is over.
 */
#include "game/shell/network/connectivity_manager.h"

#include <fmt/core.h>

#include "base/random_source.h"
#include "base/strings.h"
#include "core/data/constants.h"
#include "engine/os/web_request.h"
#include "game/shell/network/disconnection_popup.h"
#include "game/shell/screens/ui_manager.h"
#include "services/launch_settings.h"

namespace tarvo {
namespace {

const RegisterComponent<ConnectivityManager> REGISTRATION("ConnectivityManager");

constexpr int HTML_RETRY_REQUEST_COUNT = 3;
constexpr float HTML_TIMEOUT_DELAY = 0.5f;
constexpr std::string_view HTML_SERVER_SUCCESS_RESPONSE = "ok";

}  // namespace

void ConnectivityManager::Describe(Fields& fields) {
  fields.Optional("requestDelay", requestDelay);
}

void ConnectivityManager::Update() {
  // In the states tested here the timer stands still and later goes on from where it was.
  if (!ContinousDelayedCheck || CurrentlyChecking) return;
  if (IsPlayingMatch && IsPlayingMatch()) return;
  if (UIManager::instance()->IsScreenLoading()) return;
  requestTimer -= Time::DeltaTime();
  if (requestTimer >= 0) return;
  requestTimer = requestDelay;
  CheckIsInternetAvailable();
}

Routine ConnectivityManager::IsInternetAvailableCoroutine() {
  // If the probe were stopped halfway with its caller, `CurrentlyChecking` would stay true and the
  // timer would not run again.
  const RoutineHandle probe = StartRoutine(Probe());
  co_await probe;
}

Routine ConnectivityManager::Probe() {
  CurrentlyChecking = true;
  bool passed = false;
  co_await ProbePage(tarvocore::Constants::CONNECTION_SERVER_URL, passed);
  if (!passed) co_await ProbePage(tarvocore::Constants::CONNECTION_SERVER_URL_BACKUP, passed);

  // A retry is announced even if it finds the same state; otherwise a failed one would leave the
  // popup showing its spinner.
  if (passed != isConnected || forceRequest) {
    isConnected = passed;
    forceRequest = false;
    // A loss stops the timer, and a probe that passes starts it again.
    ContinousDelayedCheck = passed;
    Routine announcement = passed ? AnnounceConnection() : AnnounceLoss();
    co_await announcement;
  }
  CurrentlyChecking = false;
  CallbackOnInternetCheckFinished();
}

Routine ConnectivityManager::ProbePage(std::string_view path, bool& passed) {
  // The random query keeps a cache from answering.
  const auto request = WebRequest::Get(
      fmt::format("{}?+={}", LaunchSettings::Current().UrlOf(path), Engine::Random().Value()));
  co_await Until([&] { return request->IsDone(); });
  for (int judgement = 0; judgement < HTML_RETRY_REQUEST_COUNT && !passed; ++judgement) {
    // The wait comes before the judgement, so even a good answer passes half a second after the
    // request is done at the earliest.
    co_await Seconds(HTML_TIMEOUT_DELAY);
    passed = request->Succeeded() && ContainsText(request->Body(), HTML_SERVER_SUCCESS_RESPONSE);
  }
}

Routine ConnectivityManager::AnnounceConnection() {
  // The handle is emptied before the exit, so `IsShowingPopup` is false from here on.
  if (const auto popup = std::exchange(disconnectionPopup, nullptr)) popup->Exit();
  if (!CallbackOnConnection.HasSubscribers()) co_return;
  co_await NextFrame();
  CallbackOnConnection();
}

Routine ConnectivityManager::AnnounceLoss() {
  // The popup waits until no screen is loading.
  co_await While([] { return UIManager::instance()->IsScreenLoading(); });
  if (isConnected) co_return;  // Another probe has passed meanwhile.
  ShowPopup();
  CallbackOnConnectionLost();
}

void ConnectivityManager::ShowPopup() {
  // After a failed retry the popup is still up, and goes back to offering the button.
  if (disconnectionPopup) return disconnectionPopup->Reset();
  UIManager::instance()->ShowScreen<DisconnectionPopup>(
      ScreenNames::DisconnectionPopup, {}, [this](DisconnectionPopup& popup) {
        // The connection may be back by the time the popup is handed over; then it closes at once
        // and is not kept.
        if (isConnected) return popup.Exit();
        disconnectionPopup = popup;
        popup.OnClickAction = WhileAlive(this, &ConnectivityManager::Retry);
      });
}

void ConnectivityManager::Retry() {
  if (!disconnectionPopup) return;
  // Keeps the timer from adding a probe of its own; the forced probe sets this again by its
  // outcome.
  ContinousDelayedCheck = false;
  forceRequest = true;
  disconnectionPopup->TryToConnect();
  CheckIsInternetAvailable();
}

}  // namespace tarvo
