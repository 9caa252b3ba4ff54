#pragma once

#include <stdexcept>

#include "core/progression/backend_error.h"

namespace tarvo {

using tarvocore::BackendErrorCode;

/// A refusal. It undoes the transaction that it leaves, and its message goes to the caller.
class ApiError : public std::runtime_error {
 public:
  ApiError(BackendErrorCode code, const std::string& message) : std::runtime_error(message), Code(code) {}

  BackendErrorCode Code;
};

/// Throws an `ApiError` unless `holds`.
inline void RefuseUnless(bool holds, BackendErrorCode code, std::string_view message) {
  if (!holds) throw ApiError(code, std::string(message));
}

}  // namespace tarvo
