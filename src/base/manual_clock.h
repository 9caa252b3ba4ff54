#pragma once

#include <map>
#include <mutex>
#include <optional>

#include "base/clock.h"

namespace tarvo {

/// A clock that moves only when told to. Its timers run inside `Advance`, on the caller's thread.
class ManualClock : public Clock {
 public:
  explicit ManualClock(DateTime start = DateTime::FromParts({.Year = 2030})) : start(start) {}

  DateTime UtcNow() const override { return start + FromSeconds(elapsed + calendarLead); }
  double Elapsed() const override { return elapsed; }

  /// Runs the timers that fall due, in order, each with the clock at its own moment.
  void Advance(double seconds);
  /// Moves the calendar alone on, as a device's clock may jump; `Elapsed` and the timers stay.
  void MoveCalendar(double seconds) { calendarLead = calendarLead + seconds; }
  /// The moment, in `Elapsed` seconds, at which the earliest timer falls due; none while there is none.
  std::optional<double> NextDue() const;

 private:
  void Schedule(double due, std::function<void()> call) override;
  std::function<void()> TakeDue(double until);

  const DateTime start;
  std::atomic<double> elapsed = 0;
  std::atomic<double> calendarLead = 0;
  mutable std::mutex mutex;
  std::multimap<double, std::function<void()>> calls;
};

}  // namespace tarvo
