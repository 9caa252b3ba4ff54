#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "server/http/connection_limits.h"

namespace tarvo {

struct HttpRequest {
  std::string Method;
  std::string Path;   ///< As sent: nothing is percent-decoded.
  std::string Query;  ///< What follows the "?".
  std::string Authorization;
  std::string RequestId;
  std::string Body;
  std::string RemoteAddress;
  /// X-Forwarded-For as sent, its lines joined as one list: only a trusted proxy's is believed.
  std::string ForwardedFor;
};

struct HttpResponse {
  int Status = 200;
  std::string ContentType = "text/plain; charset=utf-8";
  std::string Body;
  std::filesystem::path File = {};  ///< When set, it is streamed in place of `Body`.
  int RetryAfterSeconds = 0;        ///< When over 0, sent as Retry-After.
};

/// Sends the answer to one request. Called once, from any thread.
using Respond = std::function<void(HttpResponse)>;

/// The sending end of a WebSocket. Network thread only.
class MessageSocket {
 public:
  virtual ~MessageSocket() = default;
  /// Queues a text frame. A peer that lets too many pile up is cut off.
  virtual void Send(std::string text) = 0;
  /// Closes once the queued frames are out. Nothing more is received.
  virtual void Close() = 0;
  /// Lifts the deadline under which a new socket has to identify itself, and counts the socket among the
  /// signed-in ones of its address and of `account`. False, and nothing changes, when the address holds all
  /// that it may.
  virtual bool Keep(const std::string& account) = 0;
};

/// The receiving end of a WebSocket, owned by the socket. Network thread only.
class MessageListener {
 public:
  virtual ~MessageListener() = default;
  virtual void OnMessage(const std::string& text) = 0;
  /// The last call. The socket must not be used afterwards.
  virtual void OnClosed() = 0;
};

/// What a server serves. Called on the network thread, so it hands anything slow to workers.
class HttpHandler {
 public:
  virtual ~HttpHandler() = default;
  virtual void OnRequest(HttpRequest request, Respond respond) = 0;
  /// The answer to a request whose body is over the limit.
  virtual HttpResponse OnOversizedRequest() = 0;
  /// Makes the listener of a WebSocket that a path serves.
  using ListenerMaker = std::function<std::shared_ptr<MessageListener>(MessageSocket& socket)>;
  /// The maker for a WebSocket at `path`, or none when the path serves none, which is answered 404.
  virtual ListenerMaker OnSocket(const std::string& path) = 0;
};

/// The certificate chain and private key, both PEM files, that make a server speak HTTPS and WSS.
struct TlsFiles {
  std::filesystem::path Certificate;
  std::filesystem::path Key;

  bool IsSet() const { return !Certificate.empty(); }
};

/// HTTP and WebSockets, or HTTPS and secure WebSockets, on one port and one network thread, with every peer
/// bounded in size and time, and their number bounded by `limits`.
class HttpServer {
 public:
  /// Listens at once, on a free port when `port` is 0, speaking TLS alone when `tls` is set. Throws when it
  /// cannot, or when the TLS files cannot be used.
  HttpServer(const std::string& address, int port, ConnectionLimits limits = {}, const TlsFiles& tls = {});
  ~HttpServer();

  bool IsSecure() const;
  int Port() const;
  /// Starts the network thread. The handler must live until `Stop`.
  void Start(HttpHandler& handler);
  /// Runs `work` on the network thread.
  void Post(std::function<void()> work);
  /// Ends the network thread after what is already posted. Connections close with the server.
  void Stop();

 private:
  class Network;
  std::unique_ptr<Network> network;
};

}  // namespace tarvo
