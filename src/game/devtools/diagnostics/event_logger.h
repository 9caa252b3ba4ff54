#pragma once

#include <deque>
#include <string>

#include "game/shell/singleton.h"

namespace tarvo {

/// A log of time-stamped events, written to the log once a frame in the order they were logged.
class EventLogger : public LazySingleton<EventLogger> {
 public:
  struct LoggableEvent {
    std::string message;
    /// The local time of day when it was logged, "HH:mm:ss.fff".
    std::string timestamp;

    /// "EVENT: [timestamp] message".
    std::string ToString() const;
  };

  void LogEvent(std::string message);
  /// Local time of day on the 24-hour clock, with milliseconds.
  static std::string FormatTimeOfDay(std::chrono::system_clock::time_point time);

  std::deque<LoggableEvent> eventsToLog;

 protected:
  void Update() override;
};

}  // namespace tarvo
