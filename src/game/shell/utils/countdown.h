#pragma once

#include <string>

#include "base/date_time.h"

/// The time left until something, as a label shows it. All of them give "---" once the time has passed.
namespace tarvo::Countdown {

/// "02:13:05:09"
std::string WithDays(TimeSpan left);
/// "13:05:09": whole days are left out.
std::string WithoutDays(TimeSpan left);
/// "02d:13h:05m:09s", in the player's language.
std::string WithUnits(TimeSpan left);

}  // namespace tarvo::Countdown
