#pragma once

#include <fmt/core.h>

#include <functional>
#include <string_view>

namespace tarvo {

enum class LogLevel { Debug, Info, Warning, Error, Off };

/// The process's log, on standard error. Safe on any thread. An error means a defect and fails a journey;
/// what merely went wrong outside (a refused request, a lost connection) is a warning.
class Log {
 public:
  template <class... Args>
  static void Debug(fmt::format_string<Args...> format, const Args&... args) {
    Format(LogLevel::Debug, format, fmt::make_format_args(args...));
  }
  template <class... Args>
  static void Info(fmt::format_string<Args...> format, const Args&... args) {
    Format(LogLevel::Info, format, fmt::make_format_args(args...));
  }
  template <class... Args>
  static void Warning(fmt::format_string<Args...> format, const Args&... args) {
    Format(LogLevel::Warning, format, fmt::make_format_args(args...));
  }
  template <class... Args>
  static void Error(fmt::format_string<Args...> format, const Args&... args) {
    Format(LogLevel::Error, format, fmt::make_format_args(args...));
  }

  static void Write(LogLevel level, std::string_view message);

  /// Messages below this level are not printed. It starts at `Warning`.
  static void SetLevel(LogLevel level);
  static LogLevel Level();

 private:
  static void Format(LogLevel level, fmt::string_view format, fmt::format_args args);
};

/// While it lives, hears every message of every level, printed or not: on the thread that logs, one at a
/// time.
class LogListener {
 public:
  using Callback = std::function<void(LogLevel level, std::string_view message)>;

  explicit LogListener(Callback callback);
  LogListener(const LogListener&) = delete;
  LogListener& operator=(const LogListener&) = delete;
  ~LogListener();

 private:
  Callback callback;
};

}  // namespace tarvo
