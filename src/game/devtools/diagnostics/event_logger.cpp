/*
 * Stamps a message with the local time as it is queued and writes the queue out in Update, oldest
 * first. The printed time is therefore that of the LogEvent call, not of the write.
 */
#include "game/devtools/diagnostics/event_logger.h"

#include <fmt/core.h>

#include <chrono>
#include <ctime>

#include "base/log.h"

namespace tarvo {
namespace {

const RegisterComponent<EventLogger> REGISTRATION("EventLogger");

}  // namespace

std::string EventLogger::LoggableEvent::ToString() const {
  return "EVENT: [" + timestamp + "] " + message;
}

std::string EventLogger::FormatTimeOfDay(std::chrono::system_clock::time_point time) {
  const std::time_t seconds = std::chrono::system_clock::to_time_t(time);
  // time_t has no milliseconds, so they come from the full count: 5234 ms leaves 234.
  const auto millis =
      std::chrono::duration_cast<std::chrono::milliseconds>(time.time_since_epoch()).count() % 1000;
  std::tm local{};
  localtime_r(&seconds, &local);
  return fmt::format("{:02}:{:02}:{:02}.{:03}", local.tm_hour, local.tm_min, local.tm_sec, millis);
}

void EventLogger::LogEvent(std::string message) {
  eventsToLog.push_back({std::move(message), FormatTimeOfDay(std::chrono::system_clock::now())});
}

void EventLogger::Update() {
  while (!eventsToLog.empty()) {
    // The front entry is formatted before pop_front destroys it.
    Log::Info("{}", eventsToLog.front().ToString());
    eventsToLog.pop_front();
  }
}

}  // namespace tarvo
