#pragma once

#include <algorithm>
#include <chrono>
#include <stdexcept>

#include "core/progression/backend_error.h"

namespace tarvo {

using tarvocore::BackendErrorCode;

/// A refusal. It undoes the transaction that it leaves, and its message goes to the caller.
class ApiError : public std::runtime_error {
 public:
  /// `retryAfter`, for a refusal by a rate or a bound, is when the caller may try again; 0 when unknown.
  ApiError(BackendErrorCode code, const std::string& message, std::chrono::seconds retryAfter = {})
      : std::runtime_error(message), Code(code), RetryAfter(retryAfter) {}

  BackendErrorCode Code;
  std::chrono::seconds RetryAfter;
};

/// Throws an `ApiError` unless `holds`.
inline void RefuseUnless(bool holds, BackendErrorCode code, std::string_view message) {
  if (!holds) throw ApiError(code, std::string(message));
}

/// Whole seconds, rounded up, and at least one: what a refusal tells the caller to wait.
template <class Duration>
std::chrono::seconds RetryAfter(Duration wait) {
  return std::max(std::chrono::ceil<std::chrono::seconds>(wait), std::chrono::seconds(1));
}

/// Throws a `TooManyAttempts` that tells the caller to wait `wait`, unless `holds`.
template <class Duration>
void RefuseUnlessWithin(bool holds, std::string_view message, Duration wait) {
  if (!holds) throw ApiError(BackendErrorCode::TooManyAttempts, std::string(message), RetryAfter(wait));
}

}  // namespace tarvo
