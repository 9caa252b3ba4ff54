/*
 * Splits a time span into days and a clock time and lets a pattern choose what to show of them.
 */
#include "game/shell/utils/countdown.h"

#include "engine/localization/localization.h"

namespace tarvo::Countdown {
namespace {

/// `pattern` takes the days, hours, minutes and seconds by position, and then the four units.
std::string Format(std::string_view pattern, TimeSpan left) {
  // Zero does not count as past and still shows as zeros.
  if (left < TimeSpan::zero()) return "---";
  // 53 hours give 2 days, and the 5 hours left over go to the clock part.
  const auto days = std::chrono::floor<std::chrono::days>(left);
  const std::chrono::hh_mm_ss time(left - days);
  // fmt ignores arguments that a pattern does not name, so one call serves all three patterns.
  return fmt::format(fmt::runtime(pattern), days.count(), time.hours().count(), time.minutes().count(),
                     time.seconds().count(), Localization::Translate("IDS_TARVO_D01_GENERIC_DAYS_ABBR"),
                     Localization::Translate("IDS_TARVO_D01_GENERIC_HOURS_ABBR"),
                     Localization::Translate("IDS_TARVO_D01_GENERIC_MINUTES_ABBR"),
                     Localization::Translate("IDS_TARVO_D01_GENERIC_SECONDS_ABBR"));
}

}  // namespace

std::string WithDays(TimeSpan left) {
  return Format("{0:02}:{1:02}:{2:02}:{3:02}", left);
}

std::string WithoutDays(TimeSpan left) {
  // 26 hours read "02:00:00".
  return Format("{1:02}:{2:02}:{3:02}", left);
}

std::string WithUnits(TimeSpan left) {
  return Format("{0:02}{4}:{1:02}{5}:{2:02}{6}:{3:02}{7}", left);
}

}  // namespace tarvo::Countdown
