#pragma once

// Blocking clients of the server's interface, free of the game's own, so that a test can send anything.

#include <cstdint>
#include <memory>
#include <stdexcept>

#include "base/json.h"

namespace tarvo {

/// The server could not be reached, hung up, or stayed silent.
class ConnectionLost : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

/// 127.0.0.1.
constexpr std::uint32_t LOOPBACK = 0x7F000001;

/// A TCP connection to a loopback port. Every call throws `ConnectionLost`.
class LoopbackConnection {
 public:
  /// From `source`, one of the loopback addresses 127.0.0.1 to 127.255.255.254, to stand for another host.
  /// A `receiveBuffer` of some bytes, rather than the system's, makes a reader whose window is small, on a
  /// path of Ethernet's segments.
  explicit LoopbackConnection(int port, std::uint32_t source = LOOPBACK, int receiveBuffer = 0);
  LoopbackConnection(const LoopbackConnection&) = delete;
  LoopbackConnection& operator=(const LoopbackConnection&) = delete;
  ~LoopbackConnection();

  void Write(std::string_view bytes);
  /// Whether bytes, or the end of the connection, have arrived.
  bool HasNews() const;
  /// Waits for the server to close the connection: false when bytes come first, or nothing comes.
  bool IsClosed();
  std::string Read(std::size_t count);
  /// Up to and including `end`.
  std::string ReadThrough(std::string_view end);

 private:
  void Fill();

  int descriptor;
  std::string unread;
};

struct HttpAnswer {
  int Status = 0;
  std::string Body;
  /// The status line and the fields, each line ended by CR LF.
  std::string Head;

  /// The value of a field; empty when there is none.
  std::string Field(std::string_view name) const;

  /// The code of a backend error; 0 for a success.
  int ErrorCode() const { return Status == 200 ? 0 : Json::Parse(Body).At("Code").AsInt(); }
};

/// One player's view of the HTTP interface, over one connection that is made again when needed.
class ApiClient {
 public:
  explicit ApiClient(int port, std::uint32_t source = LOOPBACK) : Port(port), Source(source) {}

  HttpAnswer Get(std::string_view target);
  /// Sends the body as it is, under a new request id unless one is given.
  HttpAnswer Post(std::string_view operation, std::string_view body, std::string requestId = "");

  /// The answer of an operation. Throws on an error.
  Json Call(std::string_view operation, const Json& body = Json::Object());
  /// The result of a cloud function. Throws on an error or a script error.
  Json Run(std::string_view function, const Json& parameter = {}, std::string requestId = "");
  /// Whether a cloud function answers with a script error.
  bool IsRefused(std::string_view function, const Json& parameter = {});

  /// Runs a log-in operation, adding the title id, and keeps the session. Returns the error code, or 0.
  int LogInBy(std::string_view operation, Json body, std::string requestId = "");
  /// Logs in by device id, making the account. Throws on an error.
  void LogIn(const std::string& deviceId);

  int Balance(std::string_view currency);
  /// A value of the player's user data or read-only data, read as JSON; null when it is absent.
  Json Stored(std::string_view key);

  int Port;
  /// The loopback address that it connects from.
  std::uint32_t Source;
  /// Sent as X-Forwarded-For, as by a proxy, unless empty.
  std::string ForwardedFor;
  std::string Id;
  std::string Ticket;
  std::string ContentKey;
  /// What the last log-in with a password handed this device, for its next one to send.
  std::string DeviceToken;

 private:
  HttpAnswer Exchange(const std::string& request);
  Json Execute(std::string_view function, const Json& parameter, std::string requestId);

  std::unique_ptr<LoopbackConnection> connection;
};

/// One device on the chat socket.
class ChatClient {
 public:
  explicit ChatClient(int port, std::uint32_t source = LOOPBACK);

  void Send(const Json& message);
  /// The next message; null once the server has closed the socket.
  Json Receive();

 private:
  LoopbackConnection connection;
};

/// A player on a device of their own, logged in and online in the chat.
class ChatDevice {
 public:
  ChatDevice(int port, const std::string& deviceId);

  /// Returns when the server has passed it on.
  void Send(const std::string& to, const std::string& text);
  /// All that has reached it since the last call.
  std::vector<std::string> TakeInbox();

  ApiClient Api;

 private:
  ChatClient chat;
  std::vector<std::string> inbox;
};

}  // namespace tarvo
