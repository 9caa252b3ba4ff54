#include "server/storage/postgres_error.h"

#include <array>
#include <optional>

#include "base/strings.h"
#include "server/storage/sql.h"

namespace tarvo {
namespace {

constexpr std::string_view SERIALIZATION_FAILURE = "40001";
constexpr std::string_view DEADLOCK_DETECTED = "40P01";
constexpr std::string_view DISK_FULL = "53100";
// The classes of a server short of resources, and of an error that the system gave it.
constexpr std::string_view INSUFFICIENT_RESOURCES = "53";
constexpr std::string_view SYSTEM_ERROR = "58";
// How the system's errors for a full disk or a used-up quota read where the server could only pass them on,
// as in a write of its log, which ends the server's process and with it the connection.
constexpr std::array NO_SPACE_TEXTS = {std::string_view("No space left on device"),
                                       std::string_view("Disk quota exceeded")};

/// The line of the text that gives the cause, without the severity before it.
std::string CauseLine(std::string_view message, std::string_view cause) {
  const size_t at = message.find(cause);
  const size_t start = at == std::string_view::npos ? 0 : message.rfind('\n', at) + 1;
  const size_t end = message.find('\n', at == std::string_view::npos ? 0 : at);
  std::string_view line = Trim(message.substr(start, end == std::string_view::npos ? end : end - start));
  if (const size_t severity = line.find(":  "); severity != std::string_view::npos) {
    line = Trim(line.substr(severity + 1));
  }
  return std::string(line);
}

std::optional<std::string> NoSpaceLine(const PostgresFailure& failure) {
  // Only where the server could name no better cause: the text of any other error may quote a player's own.
  const bool mayPassOnSystemError = failure.State.empty() ||
                                    failure.State.starts_with(INSUFFICIENT_RESOURCES) ||
                                    failure.State.starts_with(SYSTEM_ERROR);
  for (const std::string_view text : NO_SPACE_TEXTS) {
    const bool isFound = failure.Message.find(text) != std::string_view::npos;
    if (mayPassOnSystemError && isFound) return CauseLine(failure.Message, text);
  }
  if (failure.State == DISK_FULL) return CauseLine(failure.Message, "");
  return std::nullopt;
}

}  // namespace

void ThrowPostgresError(const PostgresFailure& failure) {
  if (const auto line = NoSpaceLine(failure)) {
    throw StorageUnavailable("the database server has no space left on its disk: " + *line);
  }
  const std::string message(failure.Message);
  // Class 08 is a lost connection; 57P a server that shuts down or is not yet up.
  if (!failure.IsConnected || failure.State.starts_with("08") || failure.State.starts_with("57P")) {
    throw StorageUnavailable("the database is unavailable: " + message);
  }
  if (failure.State == SERIALIZATION_FAILURE || failure.State == DEADLOCK_DETECTED) {
    throw StorageConflict(message);
  }
  throw StorageError(message);
}

}  // namespace tarvo
