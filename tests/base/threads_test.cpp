#include "base/threads.h"

#include <gtest/gtest.h>

#include <condition_variable>
#include <functional>
#include <mutex>
#include <string>
#include <system_error>

namespace tarvo {
namespace {

/// What the threads of one start share: whether they were told to stop, and how many run.
struct Crew {
  std::mutex mutex;
  std::condition_variable changed;
  bool isStopped = false;
  int running = 0;
  /// Copies of the work that may still be made; the next one fails as a thread that cannot start.
  int copiesLeft = 0;

  void Stop() {
    const std::scoped_lock lock(mutex);
    isStopped = true;
    changed.notify_all();
  }
};

/// Work that waits until the crew is stopped, as a pool's thread waits for jobs.
class Waiting {
 public:
  explicit Waiting(Crew& crew) : crew(crew) {}
  Waiting(const Waiting& other) : crew(other.crew) {
    const std::scoped_lock lock(crew.mutex);
    if (crew.copiesLeft-- == 0)
      throw std::system_error(std::make_error_code(std::errc::resource_unavailable_try_again));
  }
  Waiting(Waiting&&) = default;
  Waiting& operator=(const Waiting&) = delete;

  void operator()() const {
    std::unique_lock lock(crew.mutex);
    ++crew.running;
    crew.changed.wait(lock, [this] { return crew.isStopped; });
    --crew.running;
  }

 private:
  Crew& crew;
};

TEST(StartThreads, AThreadThatCannotStartStopsAndJoinsThoseThatDidAndIsReported) {
  for (const int started : {0, 1, 3}) {
    SCOPED_TRACE(started);
    Crew crew;
    const std::function<void()> work = Waiting(crew);
    crew.copiesLeft = started;
    try {
      StartThreads("a reader thread", 4, work, [&] { crew.Stop(); });
      ADD_FAILURE() << "all threads started";
    } catch (const std::system_error& error) {
      EXPECT_EQ(std::string(error.what()).find("a reader thread could not be started: "), 0u) << error.what();
    }
    EXPECT_TRUE(crew.isStopped);
    EXPECT_EQ(crew.running, 0) << "a thread that started was left running";
  }
}

// The one line that a failed start ends with says which thread failed, not only the system's reason.
TEST(StartThread, AThreadThatCannotStartIsNamedInTheError) {
  Crew crew;
  const Waiting work(crew);
  try {
    StartThread("the clock's timer thread", work);
    ADD_FAILURE() << "the thread started";
  } catch (const std::system_error& error) {
    EXPECT_EQ(error.code(), std::errc::resource_unavailable_try_again);
    EXPECT_EQ(std::string(error.what()).find("the clock's timer thread could not be started: "), 0u)
        << error.what();
  }
}

}  // namespace
}  // namespace tarvo
