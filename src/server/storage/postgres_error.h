#pragma once

#include <string>
#include <string_view>

namespace tarvo {

/// What a failed statement of a PostgreSQL server stands for.
struct PostgresFailure {
  /// Its SQLSTATE, empty when the server sent none.
  std::string_view State;
  /// The server's text, or the connection's own where the server sent none.
  std::string_view Message;
  /// Whether the connection still holds.
  bool IsConnected = true;
};

/// Throws the `StorageError` that the failure stands for. A server whose disk is full is unavailable until
/// the operator frees some space, and the error names that cause in one line.
[[noreturn]] void ThrowPostgresError(const PostgresFailure& failure);

}  // namespace tarvo
