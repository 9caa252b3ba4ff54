/*
 * Hands work from one thread to another through a mutex-guarded list, holding the lock only while
 * the list or the flag is touched and never while posted work runs.
 */
#include "engine/scene/mailbox.h"

#include <utility>

#include "base/log.h"

namespace tarvo {

void Mailbox::Post(std::function<void()> work) {
  const std::lock_guard lock(mutex);
  if (!isClosed) waiting.push_back(std::move(work));
}

void Mailbox::Deliver() {
  std::unique_lock lock(mutex);
  // Work that posts again lands in the emptied list and waits for the next call.
  const auto batch = std::exchange(waiting, {});
  lock.unlock();

  for (const auto& work : batch) {
    try {
      work();
    } catch (const std::exception& error) {
      Log::Error("Handling an answer failed: {}", error.what());
    }
  }
}

void Mailbox::Close() {
  std::unique_lock lock(mutex);
  isClosed = true;
  const auto dropped = std::exchange(waiting, {});
  lock.unlock();  // What the dropped work holds may post from its destructor.
}

}  // namespace tarvo
