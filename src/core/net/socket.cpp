/*
 * Implements the transport's sockets, listeners and timers on Boost.Asio. NetworkThreads owns the
 * workers, each an io_context with one thread, and deals listeners, accepted sockets and
 * connection attempts out to them in turn. A socket keeps its worker's executor for life, so its
 * completions run one after another without a lock. Failures to parse an address or open a port
 * are thrown, while later ones reach the completion as an error code. Shutdown first joins the
 * threads, then destroys the handlers still queued, and only then the workers.
 */
#include "core/net/socket.h"

#include <boost/asio/executor_work_guard.hpp>
#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/post.hpp>
#include <boost/asio/steady_timer.hpp>
#include <fmt/format.h>

#include <algorithm>
#include <atomic>
#include <deque>
#include <limits>
#include <system_error>
#include <thread>
#include <utility>

#include "core/utils/debug_log.h"

namespace tarvocore {
namespace {

namespace asio = boost::asio;
using asio::ip::tcp;
using ErrorCode = boost::system::error_code;
using Executor = asio::io_context::executor_type;
using TcpSocket = asio::basic_stream_socket<tcp, Executor>;

/// One thread with an event loop of its own, so that a socket's completions never overlap.
class Worker : public asio::io_context {
 public:
  // The hint of 1 tells Asio that a single thread runs this loop; other threads may still post to
  // it.
  Worker() : io_context(1) {}

  // Lets the handler in progress finish and leaves the queued ones where they are. A second call
  // finds nothing to join, so Stop may run before the destructor does.
  void Join() {
    stop();
    if (thread.joinable()) thread.join();
  }

  // Destroys the queued handlers without calling them, together with whatever they own. The thread
  // must have been joined.
  void DropPendingOperations() { shutdown(); }

 private:
  void Run() {
    // After an exception run() can simply be entered again. The loop ends only through stop(),
    // because keepRunning prevents run() from running out of work.
    while (!stopped()) {
      try {
        run();
      } catch (...) {
        // One failing completion must not take the thread's other connections with it.
        DebugLog::LogException(std::current_exception());
      }
    }
  }

  // Must be declared before the thread: with no work to hold it, run() could return at once and
  // leave the context stopped.
  asio::executor_work_guard<Executor> keepRunning{get_executor()};
  std::thread thread{[this] { Run(); }};
};

tcp::endpoint ParseEndpoint(const std::string& host, int port) {
  ErrorCode error;
  const auto address = asio::ip::make_address_v4(host, error);
  // Port 0 passes, and a listener then gets a free port from the system. 70000 is refused here;
  // the cast below would turn it into 4464.
  if (error || port < 0 || port > std::numeric_limits<uint16_t>::max()) {
    throw NetworkError(fmt::format("\"{}:{}\" is not a numeric address and port", host, port));
  }
  return {address, static_cast<uint16_t>(port)};
}

class AsioSocket final : public Socket {
 public:
  explicit AsioSocket(TcpSocket connected) : socket(std::move(connected)), executor(socket.get_executor()) {
    ErrorCode ignored;  // A connection that has already broken says so at the first receive.
    socket.set_option(tcp::no_delay(true), ignored);
    // Makes write_some return would_block when the system's buffer is full. Otherwise TrySend
    // would wait there, with the caller's lock held.
    socket.non_blocking(true, ignored);
  }

  ~AsioSocket() override {
    ErrorCode ignored;
    socket.shutdown(TcpSocket::shutdown_both, ignored);
  }

  // The task never runs inside this call, even on the network thread itself. UserToken relies on
  // that: it posts under lockSendQueue, which the posted task locks again.
  void Post(std::function<void()> task) override { asio::post(executor, std::move(task)); }

  std::string RemoteAddress() const override {
    ErrorCode gone;
    const tcp::endpoint peer = socket.remote_endpoint(gone);
    return gone ? "" : peer.address().to_string();
  }

  // The buffer is not copied, so it must stay valid until the operation is over. Completes with
  // whatever has arrived, which may be part of a message or several; the end of the stream arrives
  // as an error.
  void ReceiveAsync(std::span<uint8_t> buffer, std::function<void(Transfer)> completed) override {
    socket.async_read_some(asio::buffer(buffer.data(), buffer.size()),
                           [completed = std::move(completed)](ErrorCode error, size_t bytes) {
                             completed({error, bytes});
                           });
  }

  Transfer TrySend(std::span<const uint8_t> bytes) override {
    ErrorCode error;
    const size_t sent = socket.write_some(asio::buffer(bytes.data(), bytes.size()), error);
    // A full buffer is no failure: the result has no error and 0 bytes, and the caller keeps its
    // queue for WhenWritable.
    if (error == asio::error::would_block) return {};
    return {error, sent};
  }

  void WhenWritable(std::function<void()> completed) override {
    // The error is dropped because the next TrySend reports a broken connection. This also
    // completes when the socket is destroyed, so the callback has to check that it still has one,
    // as UserToken::StartSend does.
    socket.async_wait(TcpSocket::wait_write, [completed = std::move(completed)](ErrorCode) { completed(); });
  }

 private:
  TcpSocket socket;
  // Declared after the socket, from which it is initialized. Post uses this copy and so leaves the
  // socket object alone when called from other threads.
  const Executor executor;
};

// The handler gets either a socket or an error. On an error, the socket passed in closes when this
// function returns.
void HandOver(TcpSocket socket, ErrorCode error, const SocketHandler& handler) {
  handler(error ? nullptr : std::make_unique<AsioSocket>(std::move(socket)), error);
}

}  // namespace

struct NetworkThreads::Workers {
  // A deque builds each worker in place and never moves it, which matters because the running
  // thread holds the worker's address.
  std::deque<Worker> all;
  std::atomic<size_t> turn = 0;

  // Atomic, as several threads may ask at once. With 3 workers, turns 0, 1, 2, 3 give workers 0,
  // 1, 2, 0.
  Executor Next() { return all[turn++ % all.size()].get_executor(); }
};

namespace {

class AsioAcceptor final : public Acceptor {
 public:
  AsioAcceptor(NetworkThreads::Workers& workers, const tcp::endpoint& endpoint, int backlog)
      : workers(workers), acceptor(workers.Next()), timer(acceptor.get_executor()) {
    acceptor.open(endpoint.protocol());
    // Has to precede bind to have an effect. It allows a restarted server to take its port again
    // while old connections linger.
    acceptor.set_option(tcp::acceptor::reuse_address(true));
    acceptor.bind(endpoint);
    acceptor.listen(backlog);
    // Read back from the system, since the requested port may have been 0.
    port = acceptor.local_endpoint().port();
  }

  int Port() const override { return port; }

  void AcceptAsync(SocketHandler completed) override {
    // The executor passed here is for the new socket alone; the completion still runs on the
    // acceptor's thread.
    acceptor.async_accept(workers.Next(),
                          [completed = std::move(completed)](ErrorCode error, TcpSocket socket) {
                            HandOver(std::move(socket), error, completed);
                          });
  }

  void After(std::chrono::milliseconds delay, std::function<void()> task) override {
    timer.expires_after(delay);
    // Setting the timer again cancels a wait that is still pending, so a second After replaces the
    // first, whose task then never runs.
    timer.async_wait([task = std::move(task)](ErrorCode error) {
      if (!error) task();
    });
  }

 private:
  NetworkThreads::Workers& workers;
  asio::basic_socket_acceptor<tcp, Executor> acceptor;
  asio::steady_timer timer;
  int port = 0;
};

// Shared by the timer's and the connection's handlers, and freed with the last of them. Both run
// on one worker, so timedOut needs no lock.
struct ConnectAttempt {
  explicit ConnectAttempt(Executor executor) : socket(executor), deadline(executor) {}

  TcpSocket socket;
  asio::steady_timer deadline;
  bool timedOut = false;
};

}  // namespace

NetworkThreads::NetworkThreads(int count) : workers(std::make_unique<Workers>()) {
  try {
    // A count of 0 or less still gives one worker, as Next divides by their number.
    for (int i = 0; i < std::max(count, 1); ++i) {
      workers->all.emplace_back();
    }
  } catch (const std::system_error& error) {
    // A thread that could not start ends the others, which would otherwise end the process as they go.
    Stop();
    throw std::system_error(error.code(), "a network thread could not be started");
  } catch (...) {
    Stop();
    throw;
  }
}

NetworkThreads::~NetworkThreads() {
  // No handler may be running when the pending ones are destroyed below.
  Stop();
  // An operation pending on one worker may own a socket of another, so all go before any worker does.
  for (Worker& worker : workers->all) {
    worker.DropPendingOperations();
  }
}

// Workers stop one by one, so later ones still run completions while an earlier one is being
// joined.
void NetworkThreads::Stop() {
  for (Worker& worker : workers->all) {
    worker.Join();
  }
}

std::unique_ptr<Acceptor> NetworkThreads::Listen(const std::string& host, int port, int backlog) {
  const tcp::endpoint endpoint = ParseEndpoint(host, port);
  try {
    return std::make_unique<AsioAcceptor>(*workers, endpoint, backlog);
  } catch (const boost::system::system_error& error) {
    throw NetworkError(fmt::format("Cannot listen on {}:{}: {}", host, port, error.code().message()));
  }
}

void NetworkThreads::ConnectAsync(const std::string& host, int port, std::chrono::milliseconds timeout,
                                  SocketHandler completed) {
  const tcp::endpoint endpoint = ParseEndpoint(host, port);
  const auto attempt = std::make_shared<ConnectAttempt>(workers->Next());
  // Started on the socket's own thread, so neither handler can run before both operations are set
  // up.
  asio::post(attempt->socket.get_executor(), [=] {
    attempt->deadline.expires_after(timeout);
    attempt->deadline.async_wait([attempt](ErrorCode cancelled) {
      if (cancelled) return;
      attempt->timedOut = true;
      // Closing aborts the pending connect, whose handler then reports timed_out instead of the
      // abort. If the connect had already succeeded but its handler was still queued, the result
      // is a timeout too, never a closed socket.
      attempt->socket.close(cancelled);
    });
    attempt->socket.async_connect(endpoint, [attempt, completed](ErrorCode error) {
      // A timer handler that is already queued can still run after this; it then finds only the
      // moved-from socket to close.
      attempt->deadline.cancel();
      HandOver(std::move(attempt->socket), attempt->timedOut ? asio::error::timed_out : error, completed);
    });
  });
}

}  // namespace tarvocore
