#pragma once

#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

struct pg_conn;

namespace tarvo {

class SqlPatience;

/// Texts between the server processes that share one PostgreSQL database, on a channel of theirs. Each text
/// reaches every process that listens, this one too, in the order in which each sender published. It keeps a
/// connection and a thread of its own, and makes the connection anew when it is lost: what was said meanwhile
/// is lost, and `OnJoined` is told again.
class Notices {
 public:
  struct Handlers {
    /// A text that a process published. On the thread of this class.
    std::function<void(const std::string&)> OnHeard;
    /// Listening, for the first time or again after a gap. On the thread of this class.
    std::function<void()> OnJoined;
    /// Every `TickSeconds`, while listening. On the thread of this class.
    std::function<void()> OnTick;
  };

  /// Listens from the start, so that nothing published after this returns is missed, unless the database is
  /// away. A connection whose server does not answer as `patience` says is given up and made anew.
  Notices(std::string address, Handlers handlers, double tickSeconds,
          std::shared_ptr<const SqlPatience> patience);
  Notices(const Notices&) = delete;
  Notices& operator=(const Notices&) = delete;
  ~Notices();

  /// Any thread. Dropped while the database is away; one longer than the database takes is dropped too.
  void Publish(std::string text);

 private:
  void Run(const std::stop_token& stop);
  void Wake() const;

  const std::string address;
  const Handlers handlers;
  const double tickSeconds;
  const std::shared_ptr<const SqlPatience> patience;
  const int wakeDescriptor;
  /// Taken over by the thread.
  pg_conn* firstConnection;
  std::mutex mutex;
  std::deque<std::string> outgoing;
  std::jthread thread;
};

}  // namespace tarvo
