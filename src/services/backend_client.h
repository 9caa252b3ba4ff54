#pragma once

#include <functional>
#include <list>
#include <optional>
#include <string>

#include "core/progression/backend_api.h"
#include "core/progression/backend_error.h"
#include "engine/scene/handle.h"

namespace tarvo {

class WebRequest;

using tarvocore::BackendError;
using tarvocore::BackendErrorCode;
using tarvocore::CloudScriptReply;
using BackendErrorCallback = std::function<void(const BackendError&)>;

std::string NewRequestId();

struct CloudScriptRequest {
  std::string FunctionName;
  /// Null for a function without an argument.
  Json FunctionParameter = {};
  /// However often this request, or a copy of it, is sent, the function takes effect once.
  std::string RequestId = NewRequestId();
};

/// The game's side of the backend (docs/api.md): one for each engine, on the main thread.
///
/// Every call ends, on a later frame, in exactly one of its two callbacks; either may be empty. A call that
/// gets no answer is resent a few times under the same request id and then fails as `ServiceUnavailable`
/// with an `HttpCode` of 0. A call waits for the changes that were made before it, so it sees them all.
class BackendClient : public Tracked {
 public:
  template <class T>
  using Callback = std::function<void(T)>;

  BackendClient();
  static BackendClient& Current();

  /// Sends an operation; a null body stands for an empty object.
  void Call(std::string operation, const Json& body, Callback<const Json&> onAnswer,
            BackendErrorCallback onError);

  /// `Call`, with one member of the answer read as a `T`, or the whole answer for an empty name.
  template <class T>
  void Fetch(std::string operation, const Json& body, std::string member, Callback<T> onValue,
             BackendErrorCallback onError) {
    const auto onAnswer = [member, onValue, onError](const Json& answer) {
      ReadInto<T>(member.empty() ? answer : answer[member], onValue, onError);
    };
    Call(std::move(operation), body, onAnswer, onError);
  }

  /// Sends a log-in or a registration with the title id. Later calls belong to the session that it opens.
  void Login(std::string operation, Json body, Callback<const tarvocore::LoginResult&> onLogin,
             BackendErrorCallback onError);

  /// A script error is part of the reply.
  void ExecuteCloudScript(const CloudScriptRequest& request, Callback<const CloudScriptReply&> onReply,
                          BackendErrorCallback onError);

  /// Runs a cloud function for its result; a `Json` takes any. Here a script error is an error too.
  template <class T = Json>
  void CallFunction(const CloudScriptRequest& request, std::type_identity_t<Callback<T>> onResult,
                    BackendErrorCallback onError) {
    const auto onReply = [onResult, onError](const CloudScriptReply& reply) {
      if (!reply.Error) return ReadInto<T>(reply.FunctionResult, onResult, onError);
      if (onError) onError(ErrorOf(*reply.Error));
    };
    ExecuteCloudScript(request, onReply, onError);
  }

  /// A script error as an error of the call.
  static BackendError ErrorOf(const tarvocore::ScriptError& error);

  bool IsLoggedIn() const { return !session.SessionTicket.empty(); }
  /// Both are secrets: never logged or shown.
  const std::string& SessionTicket() const { return session.SessionTicket; }
  const std::string& ContentKey() const { return session.ContentKey; }
  /// No call is outstanding.
  bool IsIdle() const { return calls.empty(); }

 private:
  struct PendingCall {
    std::string Operation;
    std::string Body;
    std::string RequestId;
    /// Of the session that made the call, so that a late change cannot land in another account.
    std::string Ticket;
    Callback<const Json&> OnAnswer;
    BackendErrorCallback OnError;
    int Attempts = 0;
    double NextAttemptTime = 0;
    bool IsUnderWay = false;
  };
  using Calls = std::list<PendingCall>;

  template <class T>
  static void ReadInto(const Json& json, const Callback<T>& onValue, const BackendErrorCallback& onError) {
    std::optional<T> value;
    try {
      value = FromJson<T>(json);
    } catch (const JsonError& failure) {
      if (onError) onError(UnreadableAnswer(failure.what()));
      return;
    }
    if (onValue) onValue(std::move(*value));
  }

  static BackendError UnreadableAnswer(std::string_view reason);

  void Enqueue(std::string operation, const Json& body, std::string requestId, Callback<const Json&> onAnswer,
               BackendErrorCallback onError);
  void SendDueCalls();
  void Send(Calls::iterator call);
  void Finish(Calls::iterator call, const WebRequest& request);
  void FailUnsentCalls(const BackendError& error);

  Calls calls;  // Oldest first.
  tarvocore::LoginResult session;
};

}  // namespace tarvo
