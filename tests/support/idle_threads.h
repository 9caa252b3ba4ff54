#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

namespace tarvo {

/// Tells when the other threads of this process have done all that they can for now: when none of them is
/// running, waiting for a processor or waiting for the disk. A test that drives code on threads of its own
/// with a clock that only the test moves moves it only then, so that on a starved machine that code sees the
/// same events in the same order as on a quiet one, however late.
///
/// A thread that keeps busy on purpose, such as a flood that a test aims at a server, marks itself with a
/// `Restless` for as long as it runs, and is not waited for.
class IdleThreads {
 public:
  /// Marks the thread that makes it as one not to wait for, until it is destroyed.
  class Restless {
   public:
    Restless();
    Restless(const Restless&) = delete;
    Restless& operator=(const Restless&) = delete;
    ~Restless();

   private:
    pid_t thread;
  };

  /// Whether every other thread sleeps, as seen by two looks in a row: a thread that wakes another and then
  /// sleeps may pass unseen in one look.
  static bool AreIdle();
  /// Returns once they are. Throws after `patience` real seconds, naming the threads that kept busy.
  static void Await(double patience);

 private:
  /// The names of the other threads that are busy now.
  static std::vector<std::string> Busy();
};

}  // namespace tarvo
