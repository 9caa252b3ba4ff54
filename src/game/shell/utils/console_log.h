#pragma once

#include <string_view>

namespace tarvo::Utils {

enum class LogLevel { Information, Warning, Error };
enum class VerboseLevel { Information, Warning, Error, None };

/// Writes tagged lines to the log. Other lines of the game read "Tarvo.Class.Method. Message".
class ConsoleLog {
 public:
  static constexpr VerboseLevel CurrentVerboseLevel = VerboseLevel::Information;

  /// "[tag] message", or the message alone without a tag.
  static void PrintLine(std::string_view message, LogLevel level = LogLevel::Information,
                        std::string_view tag = {});
};

}  // namespace tarvo::Utils

namespace tarvo {
using Utils::ConsoleLog;
}
