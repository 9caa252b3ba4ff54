#pragma once

#include <functional>
#include <string>

namespace tarvo {

enum class StatusCodes { Success, Error, Timeout, Warning, None };

/// What one test reports, and the build-server service-message text that the runner logs for it.
class TestResult {
 public:
  TestResult() = default;
  explicit TestResult(StatusCodes status, std::string message = {}, std::string stackTrace = {})
      : status(status), message(std::move(message)), stackTrace(std::move(stackTrace)) {}

  bool IsUnset() const { return message.empty() && status == StatusCodes::None; }
  /// The stack trace stays.
  void clear() {
    status = StatusCodes::None;
    message.clear();
  }
  /// One or two service messages, each naming the active scene in brackets.
  std::string toString() const;
  /// Quotes the characters that a service message gives a meaning, and trims the ends.
  static std::string EscapeTeamCityCharacters(std::string_view inString);

  StatusCodes status = StatusCodes::None;
  std::string message;
  std::string stackTrace;
};

using TestResultCallback = std::function<void(TestResult)>;

}  // namespace tarvo
