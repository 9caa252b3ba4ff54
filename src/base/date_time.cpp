/*
 * Converts dates between ticks counted from the first day of year 1, calendar parts, Unix seconds
 * and text. Parsing takes the text apart from the front, checks that the date exists and subtracts
 * the zone offset, so that the result is in UTC. Writing goes the other way and ends in Z.
 */
#include "base/date_time.h"

#include <fmt/compile.h>
#include <fmt/core.h>

#include <algorithm>
#include <cctype>

#include "base/strings.h"

namespace tarvo {
namespace {

namespace chrono = std::chrono;

constexpr chrono::sys_days FIRST_DAY = chrono::year(1) / 1 / 1;
// A default sys_days is 1 January 1970, so this is the distance from year 1 to that day.
constexpr DateTime UNIX_EPOCH = DateTime::FromTicks(TimeSpan(chrono::sys_days() - FIRST_DAY).count());
constexpr std::int64_t TICKS_PER_SECOND = TimeSpan::period::den;

/// Takes characters off the front of a text.
class Scanner {
 public:
  explicit Scanner(std::string_view text) : rest(text) {}

  bool AtEnd() const { return rest.empty(); }

  bool Take(char wanted) {
    if (!rest.starts_with(wanted)) return false;
    rest.remove_prefix(1);
    return true;
  }

  // Takes exactly count digits or nothing, so a failed attempt leaves the text as it was.
  bool TakeDigits(std::size_t count, int& number) {
    const auto digits = rest.substr(0, count);
    if (digits.size() < count || digits.find_first_not_of("0123456789") != digits.npos) return false;
    number = *ParseInt(digits);
    rest.remove_prefix(count);
    return true;
  }

 private:
  std::string_view rest;
};

// For ".25" it adds 2 tenths and 5 hundredths of a second. Digits finer than a tick are read but
// add nothing, as place has become 0.
TimeSpan TakeFraction(Scanner& in) {
  TimeSpan fraction{};
  if (!in.Take('.')) return fraction;
  TimeSpan place = chrono::seconds(1);
  for (int digit = 0; in.TakeDigits(1, digit);) {
    place /= 10;
    fraction += digit * place;
  }
  return fraction;
}

// "+02:30" gives 150 minutes. Without a sign the offset is 0 and the Z is optional; a sign without
// a full offset gives nothing.
std::optional<TimeSpan> TakeZoneOffset(Scanner& in) {
  const int sign = in.Take('+') ? 1 : in.Take('-') ? -1 : 0;
  int hours = 0;
  int minutes = 0;
  if (sign == 0) {
    in.Take('Z');
  } else if (!in.TakeDigits(2, hours) || !in.Take(':') || !in.TakeDigits(2, minutes)) {
    return std::nullopt;
  }
  return chrono::minutes(sign * (hours * 60 + minutes));
}

chrono::year_month_day DayOf(const DateTime::Parts& parts) {
  return chrono::year(parts.Year) / parts.Month / parts.Day;
}

// Refuses days such as 31 April, and a leap second written as 60.
bool Exists(const DateTime::Parts& parts) {
  return parts.Year >= 1 && DayOf(parts).ok() && parts.Hour < 24 && parts.Minute < 60 && parts.Second < 60;
}

}  // namespace

DateTime DateTime::FromUnixSeconds(std::int64_t seconds) {
  // Clamping first keeps the conversion from seconds to ticks from overflowing.
  constexpr auto LIMIT = MAX_TICKS / TICKS_PER_SECOND;
  return UNIX_EPOCH + chrono::seconds(std::clamp(seconds, -LIMIT, LIMIT));
}

DateTime DateTime::FromParts(const Parts& parts) {
  return MinValue() + (chrono::sys_days(DayOf(parts)) - FIRST_DAY + chrono::hours(parts.Hour) +
                       chrono::minutes(parts.Minute) + chrono::seconds(parts.Second));
}

std::optional<DateTime> DateTime::Parse(std::string_view text) {
  Scanner in(Trim(text));
  Parts parts;
  bool valid = in.TakeDigits(4, parts.Year) && in.Take('-') && in.TakeDigits(2, parts.Month) &&
               in.Take('-') && in.TakeDigits(2, parts.Day);
  if (valid && (in.Take('T') || in.Take(' '))) {
    // The seconds may be missing, but a second colon must be followed by two digits.
    valid = in.TakeDigits(2, parts.Hour) && in.Take(':') && in.TakeDigits(2, parts.Minute) &&
            (!in.Take(':') || in.TakeDigits(2, parts.Second));
  }
  const auto fraction = TakeFraction(in);
  const auto offset = TakeZoneOffset(in);
  if (!valid || !offset || !in.AtEnd() || !Exists(parts)) return std::nullopt;
  // Subtracting the offset turns 09:30+02:00 into 07:30 UTC.
  return FromParts(parts) + (fraction - *offset);
}

std::int64_t DateTime::UnixSeconds() const {
  // Rounds down, so half a second before 1970 is -1, not 0.
  return chrono::floor<chrono::seconds>(*this - UNIX_EPOCH).count();
}

DateTime::Parts DateTime::ToParts() const {
  const chrono::year_month_day day(FIRST_DAY + chrono::floor<chrono::days>(TimeSpan(ticks)));
  const chrono::hh_mm_ss time(*this - Date());
  return {.Year = static_cast<int>(day.year()),
          .Month = static_cast<int>(static_cast<unsigned>(day.month())),
          .Day = static_cast<int>(static_cast<unsigned>(day.day())),
          .Hour = static_cast<int>(time.hours().count()),
          .Minute = static_cast<int>(time.minutes().count()),
          .Second = static_cast<int>(time.seconds().count())};
}

DateTime DateTime::Date() const {
  return MinValue() + chrono::floor<chrono::days>(TimeSpan(ticks));
}

std::string DateTime::ToString() const {
  const auto [year, month, day, hour, minute, second] = ToParts();
  // Stored records hold many dates, so the format is worked out when this is compiled.
  auto text =
      fmt::format(FMT_COMPILE("{:04}-{:02}-{:02}T{:02}:{:02}:{:02}"), year, month, day, hour, minute, second);
  if (const auto fraction = ticks % TICKS_PER_SECOND) {
    // With a fraction of 2500000 the text ".2500000" becomes ".25". The fraction is not 0 here, so
    // trimming stops before the point.
    text += fmt::format(FMT_COMPILE(".{:07}"), fraction);
    text.erase(text.find_last_not_of('0') + 1);
  }
  return text + 'Z';
}

DateTime DateTime::operator+(TimeSpan span) const {
  // A larger span is cut to MAX_TICKS before the addition, which keeps a huge one from overflowing
  // the sum.
  return FromTicks(ticks + std::min(span.count(), MAX_TICKS));
}

void FieldTraits<DateTime>::Read(DateTime& date, const Json& json, ReadContext&) {
  const auto parsed = DateTime::Parse(json.AsString());
  // Thrown before the assignment, so a bad text leaves the date unchanged.
  if (!parsed) throw JsonError("expected a date such as 2031-05-17T09:30:00Z");
  date = *parsed;
}

}  // namespace tarvo
