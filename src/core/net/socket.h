#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <stdexcept>
#include <string>
#include <system_error>

// The little that the transport needs of asynchronous TCP, so that one file alone includes the socket
// library.

namespace tarvocore {

/// An address that is not numeric, or a port that cannot be listened on.
class NetworkError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

/// The outcome of a receive or a send.
struct Transfer {
  std::error_code Error;
  size_t Bytes = 0;
};

/// A connected socket with no-delay on, tied to one network thread. Only Post and TrySend may be called from
/// other threads, TrySend by one thread at a time and never while the socket is destroyed. Destroying it
/// closes the connection and completes pending operations with an error.
class Socket {
 public:
  virtual ~Socket() = default;

  virtual void Post(std::function<void()> task) = 0;
  /// The other end's address as text, or "" when it is gone.
  virtual std::string RemoteAddress() const = 0;
  virtual void ReceiveAsync(std::span<uint8_t> buffer, std::function<void(Transfer)> completed) = 0;

  /// Sends what the system takes without waiting, which may be nothing.
  virtual Transfer TrySend(std::span<const uint8_t> bytes) = 0;
  virtual void WhenWritable(std::function<void()> completed) = 0;
};

/// Receives a new socket, or null and the reason why there is none.
using SocketHandler = std::function<void(std::unique_ptr<Socket> socket, std::error_code error)>;

/// A listening socket, tied to one network thread.
class Acceptor {
 public:
  virtual ~Acceptor() = default;

  virtual int Port() const = 0;

  /// Waits for one connection; `completed` runs on the acceptor's own thread.
  virtual void AcceptAsync(SocketHandler completed) = 0;
  virtual void After(std::chrono::milliseconds delay, std::function<void()> task) = 0;
};

/// The threads on which socket operations complete. New sockets are spread over them in turn.
/// Every Socket and Acceptor must be destroyed before it.
class NetworkThreads {
 public:
  explicit NetworkThreads(int count);
  ~NetworkThreads();

  /// Waits for the running completions and starts no more. Not to be called from a network thread.
  void Stop();

  /// Both take numeric IPv4 addresses only, and throw NetworkError.
  std::unique_ptr<Acceptor> Listen(const std::string& host, int port, int backlog);
  void ConnectAsync(const std::string& host, int port, std::chrono::milliseconds timeout,
                    SocketHandler completed);

  struct Workers;

 private:
  std::unique_ptr<Workers> workers;
};

}  // namespace tarvocore
