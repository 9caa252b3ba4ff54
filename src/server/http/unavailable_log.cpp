/*
 * Lets one line through for each quiet time and counts the failures between, releasing the lock
 * before it writes.
 */
#include "server/http/unavailable_log.h"

#include <utility>

#include "base/log.h"

namespace tarvo {

void UnavailableLog::Note(std::string_view operation, std::string_view cause, Clock::time_point now) {
  int quieted = 0;
  {
    const std::scoped_lock lock(mutex);
    if (hasLogged && now - lastLine < quietTime) {
      ++unlogged;
      return;
    }
    hasLogged = true;
    lastLine = now;
    // After five quieted failures, the next line reports five and the count restarts.
    quieted = std::exchange(unlogged, 0);
  }
  if (quieted == 0) {
    Log::Error("{} failed: {}", operation, cause);
  } else {
    Log::Error("{} failed: {} ({} more requests failed so since the last such line)", operation, cause,
               quieted);
  }
}

}  // namespace tarvo
