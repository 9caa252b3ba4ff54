/*
 * Sends cloud functions and routes the outcome to the caller's callbacks. A Call bundles the
 * request with its callbacks and travels by copy through Send, the reply handlers and, after an
 * outage, a waiting routine that hands it back to Send. An outage therefore never reaches the
 * error callback; the call goes round until another outcome comes.
 */
#include "game/backend/session/play_fab_wrapper.h"

#include "game/backend/session/play_fab_manager.h"
#include "game/shell/network/connectivity_manager.h"
#include "game/shell/utils/console_log.h"
#include "game/shell/utils/coroutine_runner.h"

namespace tarvo {
namespace {

std::string MethodText(const CloudScriptRequest& request) {
  return "ExecuteCloudScript - " + request.FunctionName;
}

}  // namespace

void PlayFabWrapper::ExecuteCloudScript(CloudScriptRequest request, ResultCallback resultCallback,
                                        BackendErrorCallback errorCallback,
                                        ScriptErrorCallback scriptErrorCallback) {
  Send({std::move(request), std::move(resultCallback), std::move(errorCallback),
        std::move(scriptErrorCallback), true});
}

void PlayFabWrapper::Send(const Call& call) {
  BackendClient::Current().ExecuteCloudScript(
      call.Request, [call](const CloudScriptReply& reply) { OnSuccess(call, reply); },
      [call](const BackendError& error) { OnError(call, error); });
}

void PlayFabWrapper::OnSuccess(const Call& call, const CloudScriptReply& reply) {
  // A script error arrives inside a successful reply, so it goes to OnScriptError and not to
  // OnError.
  if (!reply.Error) return CallIfSet(call.OnResult, reply);
  ConsoleLog::PrintLine(MethodText(call.Request), Utils::LogLevel::Error, "PlayFabWrapper");
  CallIfSet(call.OnScriptError, *reply.Error);
}

void PlayFabWrapper::OnError(const Call& call, const BackendError& error) {
  const bool isOutage = error.Code == BackendErrorCode::ServiceUnavailable;
  // Outages are logged at each failed attempt, but only for calls with LogsOutages; other errors
  // are logged for both overloads.
  if (!isOutage || call.LogsOutages) PlayFabManager::LogPlayFabError(error, MethodText(call.Request));
  if (isOutage) {
    CoroutineRunner::RunCoroutine(WaitAndExecuteCloudScript(call));
  } else {
    CallIfSet(call.OnError, error);
  }
}

// Takes the call by value: the handler that starts this routine may be gone while it is suspended,
// and a reference would then dangle.
Routine PlayFabWrapper::WaitAndExecuteCloudScript(Call call) {
  const auto connectivity = ConnectivityManager::instance();
  co_await connectivity->IsInternetAvailableCoroutine();
  co_await Until([&] { return connectivity->IsConnected(); });
  Send(call);
}

std::string PlayFabWrapper::ToStringWithSpaces(BackendErrorCode errorCode) {
  std::string text;
  for (const char letter : BackendErrorName(errorCode)) {
    // A run of capitals is split letter by letter, since each one gets its own blank.
    if (letter >= 'A' && letter <= 'Z') text += ' ';
    text += letter;
  }
  return text;
}

}  // namespace tarvo
