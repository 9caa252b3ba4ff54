/*
 * Queues calls to the backend, sends them over HTTP, repeats those that get no answer, and reports
 * each result to its callbacks. Enqueue adds a call and SendDueCalls picks what may go out; Send
 * starts an attempt, and Finish either leaves the call queued for another or removes it and
 * reports. Reads may overlap, but a call behind a write waits until that write is finished. Send's
 * callback holds an iterator into the queue, so the container must keep iterators valid while
 * other calls are added and removed.
 */
#include "services/backend_client.h"

#include "base/encoding.h"
#include "engine/os/web_request.h"
#include "engine/scene/engine.h"
#include "engine/scene/mailbox.h"
#include "engine/time/time.h"
#include "services/launch_settings.h"

namespace tarvo {
namespace {

constexpr int MAX_ATTEMPTS = 3;
constexpr double RESEND_DELAY_SECONDS = 0.5;
constexpr int TIMEOUT_SECONDS = 8;
// 16 MiB, or 16,777,216 bytes.
constexpr std::size_t MAX_ANSWER_BYTES = 16 << 20;
// NewRequestId writes these as 32 hex digits.
constexpr std::size_t REQUEST_ID_BYTES = 16;

// The name alone decides whether later calls may overtake this one, so an operation that changes
// something must not start with "Get". ExecuteCloudScript counts as a write, even for a function
// that only reads.
bool IsRead(std::string_view operation) {
  return operation.starts_with("Get");
}

/// Nothing for a failure that is not the backend's own word, such as a proxy's error page.
std::optional<BackendError> ReadRefusal(const WebRequest& request) {
  if (request.IsNetworkError()) return std::nullopt;
  try {
    return FromJson<BackendError>(Json::Parse(request.Body()));
  } catch (const JsonError&) {
    return std::nullopt;
  }
}

BackendError MakeError(BackendErrorCode code, std::string message) {
  BackendError error;
  error.Code = code;
  error.Message = std::move(message);
  return error;
}

}  // namespace

std::string NewRequestId() {
  return ToHex(SecureRandomBytes(REQUEST_ID_BYTES));
}

BackendClient::BackendClient() {
  // Resends depend on this: a call waiting out its delay goes out when this phase next runs after
  // it is due, even if nothing new is queued.
  Engine::On(Phase::Answers).Subscribe(this, &BackendClient::SendDueCalls);
}

BackendClient& BackendClient::Current() {
  return Engine::Service<BackendClient>();
}

void BackendClient::Call(std::string operation, const Json& body, Callback<const Json&> onAnswer,
                         BackendErrorCallback onError) {
  Enqueue(std::move(operation), body, NewRequestId(), std::move(onAnswer), std::move(onError));
}

void BackendClient::Login(std::string operation, Json body, Callback<const tarvocore::LoginResult&> onLogin,
                          BackendErrorCallback onError) {
  body.Set("TitleId", LaunchSettings::Current().TitleId);
  const auto openSession = [this, onLogin](const tarvocore::LoginResult& result) {
    // The session is stored before onLogin runs, so calls made from onLogin already carry the new
    // ticket.
    session = result;
    if (onLogin) onLogin(result);
  };
  Fetch<tarvocore::LoginResult>(std::move(operation), body, {}, openSession, std::move(onError));
}

void BackendClient::ExecuteCloudScript(const CloudScriptRequest& request,
                                       Callback<const CloudScriptReply&> onReply,
                                       BackendErrorCallback onError) {
  Json body = Json::Object({{"FunctionName", request.FunctionName}});
  if (!request.FunctionParameter.IsNull()) body.Set("FunctionParameter", request.FunctionParameter);
  const auto onAnswer = [onReply, onError](const Json& answer) {
    ReadInto<CloudScriptReply>(answer, onReply, onError);
  };
  // The id is the caller's own, where Call makes a new one each time.
  Enqueue("ExecuteCloudScript", body, request.RequestId, onAnswer, onError);
}

BackendError BackendClient::ErrorOf(const tarvocore::ScriptError& error) {
  return MakeError(BackendErrorCode::InternalError, error.Error + ": " + error.Message);
}

BackendError BackendClient::UnreadableAnswer(std::string_view reason) {
  return MakeError(BackendErrorCode::InternalError,
                   std::string("The answer cannot be read: ").append(reason));
}

void BackendClient::Enqueue(std::string operation, const Json& body, std::string requestId,
                            Callback<const Json&> onAnswer, BackendErrorCallback onError) {
  // The ticket is copied when the call is queued. A login that finishes later does not change
  // calls that are already waiting.
  calls.push_back({.Operation = std::move(operation),
                   .Body = body.IsNull() ? "{}" : body.Dump(),
                   .RequestId = std::move(requestId),
                   .Ticket = session.SessionTicket,
                   .OnAnswer = std::move(onAnswer),
                   .OnError = std::move(onError)});
  SendDueCalls();
}

// Goes from the front and stops after the first write, whether that was sent just now, is under
// way or awaits a resend. With GetA, GetB, SetC and GetD queued, the first three go out together
// and GetD waits for SetC to leave the queue.
void BackendClient::SendDueCalls() {
  for (auto call = calls.begin(); call != calls.end(); ++call) {
    if (!call->IsUnderWay && call->NextAttemptTime <= Time::RealElapsed()) Send(call);
    if (!IsRead(call->Operation)) break;
  }
}

void BackendClient::Send(Calls::iterator call) {
  call->IsUnderWay = true;
  ++call->Attempts;
  // Body and RequestId are copied, not moved, because another attempt sends the same ones again.
  WebRequest::Options options{
      .Url = LaunchSettings::Current().UrlOf("/v1/" + call->Operation),
      .Body = call->Body,
      .Headers = {{"Content-Type", "application/json"}, {"X-Request-Id", call->RequestId}},
      .TimeoutSeconds = TIMEOUT_SECONDS,
      .MaxAnswerBytes = MAX_ANSWER_BYTES};
  if (!call->Ticket.empty()) options.Headers.emplace_back("Authorization", "Bearer " + call->Ticket);
  WebRequest::Send(std::move(options),
                   WhileAlive(this, [this, call](const WebRequest& request) { Finish(call, request); }));
}

void BackendClient::Finish(Calls::iterator call, const WebRequest& request) {
  std::optional<BackendError> error;
  if (!request.Succeeded()) error = ReadRefusal(request);
  // Unanswered means failed without a readable error from the backend. A refusal by the backend
  // itself is final and is not sent again.
  const bool isUnanswered = !request.Succeeded() && !error;
  if (isUnanswered && call->Attempts < MAX_ATTEMPTS) {
    call->IsUnderWay = false;
    // The wait grows with the attempts: 0.5 seconds after the first and 1 second after the second.
    // A third failure is reported. The call keeps its place in the queue meanwhile, so a write
    // still holds back those behind it.
    call->NextAttemptTime = Time::RealElapsed() + RESEND_DELAY_SECONDS * call->Attempts;
    return;
  }

  // The call leaves the queue before its callbacks run, since these may queue calls of their own.
  // The iterator must not be used after the erase.
  const PendingCall finished = std::move(*call);
  calls.erase(call);
  const auto answer = request.Succeeded() ? Json::TryParse(request.Body()) : std::nullopt;
  if (isUnanswered) {
    error = MakeError(BackendErrorCode::ServiceUnavailable, request.Error());
    // Comes before SendDueCalls, which would otherwise start the very calls that are to be failed.
    FailUnsentCalls(*error);
  } else if (error) {
    error->HttpCode = request.StatusCode();
    error->HttpStatus = request.Error();
  } else if (!answer) {
    error = UnreadableAnswer("it is not JSON");
  }
  SendDueCalls();

  // Exactly one outcome is reported. Without an error the request succeeded and its body was
  // parsed, so answer holds a value.
  if (!error && finished.OnAnswer) finished.OnAnswer(*answer);
  if (error && finished.OnError) finished.OnError(*error);
}

/// Spares the callers at the end of the queue a timeout for each call ahead of theirs.
void BackendClient::FailUnsentCalls(const BackendError& error) {
  std::erase_if(calls, [&error](const PendingCall& call) {
    // A call that has been tried stays: it is under way, with an iterator to it in its callback,
    // or has attempts left.
    if (call.Attempts > 0) return false;
    // Posted instead of called here, because onError may queue a new call while erase_if is still
    // walking the queue.
    if (call.OnError) Engine::GetMailbox()->Post([onError = call.OnError, error] { onError(error); });
    return true;
  });
}

}  // namespace tarvo
