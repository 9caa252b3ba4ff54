#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "base/fields.h"

namespace tarvo {

/// A length of calendar time in ticks of 100 ns. Chrono's hours, minutes and seconds convert to it.
using TimeSpan = std::chrono::duration<std::int64_t, std::ratio<1, 10'000'000>>;

constexpr double TotalSeconds(TimeSpan span) {
  return std::chrono::duration<double>(span).count();
}

constexpr TimeSpan FromSeconds(double seconds) {
  return std::chrono::round<TimeSpan>(std::chrono::duration<double>(seconds));
}

/// A moment in UTC between the years 1 and 9999. The default is `MinValue`, which records use for "never".
class DateTime {
 public:
  struct Parts {
    int Year = 1;
    int Month = 1;
    int Day = 1;
    int Hour = 0;
    int Minute = 0;
    int Second = 0;
  };

  constexpr DateTime() = default;

  static constexpr DateTime MinValue() { return {}; }
  static constexpr DateTime MaxValue() { return FromTicks(MAX_TICKS); }
  /// Ticks count from the first of January of the year 1. Like all arithmetic here, it stops at the limits.
  static constexpr DateTime FromTicks(std::int64_t ticks) {
    DateTime date;
    date.ticks = ticks < 0 ? 0 : ticks > MAX_TICKS ? MAX_TICKS : ticks;
    return date;
  }
  static DateTime FromUnixSeconds(std::int64_t seconds);
  static DateTime FromParts(const Parts& parts);
  /// ISO 8601: a date, optionally a time with a fraction, optionally "Z" or an offset. No zone means UTC.
  static std::optional<DateTime> Parse(std::string_view text);

  constexpr std::int64_t Ticks() const { return ticks; }
  std::int64_t UnixSeconds() const;
  Parts ToParts() const;
  /// Midnight at the start of this day.
  DateTime Date() const;
  /// The one form in which dates are stored and sent: "2031-05-17T09:30:00Z", with a fraction if it has one.
  std::string ToString() const;

  DateTime operator+(TimeSpan span) const;
  DateTime operator-(TimeSpan span) const { return *this + -span; }
  DateTime& operator+=(TimeSpan span) { return *this = *this + span; }
  constexpr TimeSpan operator-(DateTime earlier) const { return TimeSpan(ticks - earlier.ticks); }
  constexpr auto operator<=>(const DateTime&) const = default;

 private:
  static constexpr std::int64_t MAX_TICKS = 3'155'378'975'999'999'999;

  std::int64_t ticks = 0;
};

template <>
struct FieldTraits<DateTime> {
  static void Read(DateTime& date, const Json& json, ReadContext& context);
  static Json Write(DateTime date) { return date.ToString(); }
};

}  // namespace tarvo
