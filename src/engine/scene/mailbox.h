#pragma once

#include <functional>
#include <mutex>
#include <vector>

namespace tarvo {

/// Work that any thread leaves for the main thread. The `Engine` delivers it, in order, in the `Answers`
/// phase of the next frame; what is posted after the engine has ended is never run.
class Mailbox {
 public:
  void Post(std::function<void()> work);
  void Deliver();
  void Close();

 private:
  std::mutex mutex;
  std::vector<std::function<void()>> waiting;
  bool isClosed = false;
};

}  // namespace tarvo
