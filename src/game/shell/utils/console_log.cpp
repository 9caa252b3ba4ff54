/*
 * Filters a line by its level and passes it to the engine's log.
 */
#include "game/shell/utils/console_log.h"

#include "base/log.h"

namespace tarvo::Utils {

void ConsoleLog::PrintLine(std::string_view message, LogLevel level, std::string_view tag) {
  // The numbers of both enums must stay in step: None is 3 and would drop even errors, at 2.
  if (static_cast<int>(level) < static_cast<int>(CurrentVerboseLevel)) return;
  constexpr tarvo::LogLevel LEVELS[] = {tarvo::LogLevel::Info, tarvo::LogLevel::Warning,
                                        tarvo::LogLevel::Error};
  const std::string line = tag.empty() ? std::string(message) : fmt::format("[{}] {}", tag, message);
  Log::Write(LEVELS[static_cast<int>(level)], line);
}

}  // namespace tarvo::Utils
