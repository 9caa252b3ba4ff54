#pragma once

#include "engine/time/routine.h"
#include "game/backend/player/stored_values.h"
#include "game/backend/session/login_results.h"
#include "services/backend_client.h"

namespace tarvo {

/// Cloud functions that must outlast an outage: while the service is unavailable, the call waits for the
/// connection and is sent again, under the same request id. Any callback may be empty.
class PlayFabWrapper {
 public:
  using ResultCallback = std::function<void(const CloudScriptReply&)>;
  using ScriptErrorCallback = std::function<void(const tarvocore::ScriptError&)>;

  static void ExecuteCloudScript(CloudScriptRequest request, ResultCallback resultCallback,
                                 BackendErrorCallback errorCallback,
                                 ScriptErrorCallback scriptErrorCallback = {});

  /// The result is empty when the function gave none, or one that is no `T`.
  template <class T>
  static void ExecuteCloudScript(CloudScriptRequest request,
                                 std::type_identity_t<std::function<void(std::optional<T>)>> resultCallback,
                                 BackendErrorCallback errorCallback,
                                 ScriptErrorCallback scriptErrorCallback = {}) {
    const auto convert = [resultCallback](const CloudScriptReply& reply) {
      CallIfSet(resultCallback, TryFromJson<T>(reply.FunctionResult));
    };
    Send({std::move(request), convert, std::move(errorCallback), std::move(scriptErrorCallback), false});
  }

  /// " Insufficient Funds", with its leading blank, for `InsufficientFunds`.
  static std::string ToStringWithSpaces(BackendErrorCode errorCode);

 private:
  struct Call {
    CloudScriptRequest Request;
    ResultCallback OnResult;
    BackendErrorCallback OnError;
    ScriptErrorCallback OnScriptError;
    bool LogsOutages;
  };

  static void Send(const Call& call);
  static void OnSuccess(const Call& call, const CloudScriptReply& reply);
  static void OnError(const Call& call, const BackendError& error);
  static Routine WaitAndExecuteCloudScript(Call call);
};

}  // namespace tarvo
