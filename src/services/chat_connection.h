#pragma once

#include <memory>
#include <string>
#include <vector>

#include "base/json.h"
#include "engine/scene/handle.h"

namespace tarvo {

class WebSocket;

/// Hears a `ChatConnection`, from inside its `Service`. It may drop the client there.
class ChatListener {
 public:
  virtual ~ChatListener() = default;

  virtual void OnConnected() {}
  /// The connection failed or was lost. Nothing follows it.
  virtual void OnDisconnected() {}
  virtual void OnSubscribed(const std::vector<std::string>& /*channels*/,
                            const std::vector<bool>& /*results*/) {}
  /// Also for the one copy of each message that this client sent.
  virtual void OnPrivateMessage(const std::string& /*sender*/, const std::string& /*message*/,
                                const std::string& /*channelName*/) {}
  virtual void OnStatusUpdate(const std::string& /*user*/, int /*status*/) {}
};

/// One connection to the chat (docs/api.md), from its construction until it is lost or dropped. Users are
/// backend ids. A request that gives false was not sent, because the client is not connected. Main thread.
class ChatConnection : public Tracked {
 public:
  static constexpr int STATUS_ONLINE = 2;

  ChatConnection(ChatListener& listener, std::string userId, const std::string& token);
  ~ChatConnection();

  /// Exchanges data and calls the listener. Once a frame.
  void Service();
  bool IsConnected() const { return state == State::Connected; }
  /// The chat turned the token away before it let the user in: another attempt needs another token.
  bool WasRefused() const { return wasRefused; }

  bool Subscribe(const std::vector<std::string>& channels);
  bool SetOnlineStatus(int status);
  /// The status of these users is reported now and on every change.
  bool AddFriends(const std::vector<std::string>& users);
  bool RemoveFriends(const std::vector<std::string>& users);
  bool SendPrivateMessage(const std::string& user, const std::string& message);

 private:
  enum class State { Connecting, Connected, Failed, Disconnected };

  bool Send(const Json& message, std::size_t answers = 0);
  void Expect(std::size_t answers);
  void Answered();
  void Handle(const Json& message);
  void Fail(std::string_view reason);

  ChatListener& listener;
  std::string userId;
  std::unique_ptr<WebSocket> socket;
  State state = State::Connecting;
  double failureReportTime = 0;
  bool wasRefused = false;
  std::vector<std::shared_ptr<void>> expectedAnswers;
};

}  // namespace tarvo
