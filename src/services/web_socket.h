#pragma once

#include <memory>
#include <string>
#include <vector>

namespace tarvo {

/// A client's WebSocket of text messages. It has no thread: it moves on only inside `Poll`. Connecting has a
/// time limit and a silent peer is noticed, so every socket closes in the end. Dropping it closes it.
class WebSocket {
 public:
  /// `url` is an http or https address; with https the server's certificate is checked.
  /// A bad address gives a socket that is closed.
  static std::unique_ptr<WebSocket> Open(const std::string& url);
  virtual ~WebSocket() = default;

  /// Messages leave in order, once the socket is open.
  virtual void Send(std::string text) = 0;
  /// Does what can be done without waiting, and gives the messages that have arrived.
  virtual std::vector<std::string> Poll() = 0;

  bool IsClosed() const { return !closeReason.empty(); }
  const std::string& CloseReason() const { return closeReason; }

 protected:
  std::string closeReason;
};

}  // namespace tarvo
