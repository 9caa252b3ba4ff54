/*
 * Carries the chat over a web socket as JSON text. The constructor opens the socket and sends the
 * log-in, and from then on `Service` drives the rest: it polls the socket, `Handle` turns messages
 * into state changes and listener calls, and `Fail` drops the socket and leaves the loss for
 * `Service` to report. Requests pass through `Send`, which needs the connected state, and
 * `expectedAnswers` holds handles for answers still due.
 */
#include "services/chat_connection.h"

#include "base/fields.h"
#include "base/log.h"
#include "engine/os/device.h"
#include "engine/scene/engine.h"
#include "engine/time/time.h"
#include "services/launch_settings.h"
#include "services/web_socket.h"

namespace tarvo {
namespace {

/// The game reconnects as soon as it hears of a failure, so a failed attempt is reported this much later.
constexpr double FAILED_ATTEMPT_SECONDS = 2;

}  // namespace

ChatConnection::ChatConnection(ChatListener& listener, std::string user, const std::string& token)
    : listener(listener),
      userId(std::move(user)),
      socket(WebSocket::Open(LaunchSettings::Current().UrlOf("/chat"))) {
  // Written to the socket directly, because `Send` refuses while the state is still Connecting.
  socket->Send(Json::Object({{"type", "auth"}, {"username", userId}, {"token", token}}).Dump());
  Expect(1);
}

// Defined here, where `WebSocket` is a complete type, as its `unique_ptr` needs.
ChatConnection::~ChatConnection() = default;

void ChatConnection::Service() {
  if (socket && Device::Facts().Reachability == NetworkReachability::NotReachable) {
    Fail("The network is not reachable");
  }
  // A listener may destroy this object during `Handle`, so no member is touched afterwards until
  // `self` confirms that it is alive.
  const Lifetime self = GetLifetime();
  for (const std::string& text : socket ? socket->Poll() : std::vector<std::string>()) {
    try {
      Handle(Json::Parse(text));
    } catch (const JsonError& error) {
      Log::Warning("Tarvo.ChatConnection.Service. A message cannot be read: {}", error.what());
    }
    if (!self.IsAlive()) return;
  }
  // Checked after the poll, so that messages received before the close are handled first.
  if (socket && socket->IsClosed()) Fail(socket->CloseReason());

  // The state changes before the call, so the loss is reported once and nothing is written to an
  // object that the listener has destroyed.
  if (state == State::Failed && Time::RealElapsed() >= failureReportTime) {
    state = State::Disconnected;
    listener.OnDisconnected();
  }
}

bool ChatConnection::Subscribe(const std::vector<std::string>& channels) {
  return Send(Json::Object({{"type", "subscribe"}, {"channels", ToJson(channels)}}), 1);
}

bool ChatConnection::SetOnlineStatus(int status) {
  return Send(Json::Object({{"type", "setStatus"}, {"status", status}}));
}

// Each user counts as one answer: three users add three handles, and an empty list adds none.
bool ChatConnection::AddFriends(const std::vector<std::string>& users) {
  return Send(Json::Object({{"type", "addFriends"}, {"users", ToJson(users)}}), users.size());
}

bool ChatConnection::RemoveFriends(const std::vector<std::string>& users) {
  return Send(Json::Object({{"type", "removeFriends"}, {"users", ToJson(users)}}));
}

bool ChatConnection::SendPrivateMessage(const std::string& user, const std::string& message) {
  return Send(Json::Object({{"type", "private"}, {"to", user}, {"message", message}}), 1);
}

bool ChatConnection::Send(const Json& message, std::size_t answers) {
  if (!IsConnected()) return false;
  socket->Send(message.Dump());
  Expect(answers);
  return true;
}

// Adds copies of one handle, so it is held until the last copy is removed.
void ChatConnection::Expect(std::size_t answers) {
  expectedAnswers.insert(expectedAnswers.end(), answers, Engine::ExpectAnswer());
}

void ChatConnection::Answered() {
  if (!expectedAnswers.empty()) expectedAnswers.pop_back();
}

void ChatConnection::Handle(const Json& message) {
  const std::string& type = message.At("type").AsString();
  // Another user's message answers nothing, but the copy of this client's own message answers
  // `SendPrivateMessage`.
  const bool isOthersMessage = type == "private" && message.At("sender").AsString() != userId;
  if (!isOthersMessage) Answered();

  if (type == "connected") {
    state = State::Connected;
    listener.OnConnected();
  } else if (type == "subscribed") {
    listener.OnSubscribed(FromJson<std::vector<std::string>>(message.At("channels")),
                          FromJson<std::vector<bool>>(message.At("results")));
  } else if (type == "private") {
    listener.OnPrivateMessage(message.At("sender").AsString(), message.At("message").AsString(),
                              message.At("channel").AsString());
  } else if (type == "status") {
    listener.OnStatusUpdate(message.At("user").AsString(), message.At("status").AsInt());
  } else if (type == "error") {
    if (state == State::Connecting) wasRefused = true;
    Log::Warning("Tarvo.ChatConnection.Service. The chat refused: {}", message.At("message").AsString());
  }
}

void ChatConnection::Fail(std::string_view reason) {
  Log::Info("Tarvo.ChatConnection.Service. Disconnected: {}", reason);
  // Reads the old state, so it must come before the change to Failed. At second 10, a lost
  // connection is due for report at 10, within the same `Service`, but a failed attempt at 12.
  failureReportTime = Time::RealElapsed() + (IsConnected() ? 0 : FAILED_ATTEMPT_SECONDS);
  state = State::Failed;
  socket.reset();
  expectedAnswers.clear();
}

}  // namespace tarvo
