#pragma once

#include <exception>
#include <functional>
#include <string_view>

namespace tarvocore {

/// Where the referee and the transport write their diagnostics: standard output, until the host attaches
/// its own log. Usable from any thread.
class DebugLog {
 public:
  using LineWrite = std::function<void(std::string_view line)>;

  /// Replaces the output; an empty writer restores standard output.
  static void AttachOutput(LineWrite lineWriter);
  static void WriteLine(std::string_view line);

  /// Writes the innermost cause of `exception`. Also runs for an exception that nobody caught.
  static void LogException(std::exception_ptr exception) noexcept;
};

}  // namespace tarvocore
