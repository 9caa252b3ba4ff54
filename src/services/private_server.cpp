/*
 * Starts the server as a child process and learns its address from the line that it prints. The
 * constructor only launches it, and `WaitForUrl` then blocks until that line comes or the time is
 * up.
 */
#include "services/private_server.h"

#include <fmt/core.h>

#include "base/files.h"
#include "base/strings.h"
#include "core/progression/backend_api.h"

namespace tarvo {
namespace {

constexpr double START_TIMEOUT_SECONDS = 60;

/// Each run has the log to itself.
std::filesystem::path NewLogFile(const std::filesystem::path& profile) {
  const std::filesystem::path file = profile / "server.log";
  WriteFileAtomically(file, "", {.Private = true, .Durable = false});
  return file;
}

}  // namespace

// `logFile` is declared before `process`, so the emptied log exists before the child starts to use
// it.
PrivateServer::PrivateServer(const std::filesystem::path& profile)
    : logFile(NewLogFile(profile)),
      process(ProgramDirectory() / "tarvo-server", {"--private", "--data", profile / "server"}, logFile) {}

std::string PrivateServer::WaitForUrl() {
  const std::string_view prefix = tarvocore::SERVER_LISTENING_PREFIX;
  const auto line = process.ReadLine(START_TIMEOUT_SECONDS);
  if (line && line->starts_with(prefix)) return line->substr(prefix.size());

  // Stopped before the log is read, so that the child adds nothing more to it. Trimming removes
  // the final newline, which makes the last piece the last line with text.
  process.Stop();
  const std::string log = ReadFile(logFile).value_or("");
  throw std::runtime_error(
      fmt::format("the private server did not start: {}", Split(Trim(log), '\n').back()));
}

}  // namespace tarvo
