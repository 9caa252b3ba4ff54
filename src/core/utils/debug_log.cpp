/*
 * Sends diagnostic lines to an attached writer or to standard output, and reports uncaught
 * exceptions through a terminate handler. Its state sits in one `Output` that is never destroyed.
 */
#include "core/utils/debug_log.h"

#include <fmt/format.h>

#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <string>

#include "core/utils/immortal.h"

namespace tarvocore {
namespace {

struct Output {
  std::mutex lock;
  DebugLog::LineWrite LineWriter;
  // The handler is installed when `Output` is first used, and the one it replaces is kept to be
  // called after logging.
  std::terminate_handler previousHandler = std::set_terminate(OnTerminate);

  [[noreturn]] static void OnTerminate() {
    DebugLog::LogException(std::current_exception());
    Immortal<Output>().previousHandler();
    std::abort();
  }
};

// Follows nested exceptions down to the last: "load failed" wrapping "file missing" yields "file
// missing".
std::string InnermostText(const std::exception_ptr& exception) {
  try {
    std::rethrow_exception(exception);
  } catch (const std::exception& error) {
    const auto* wrapper = dynamic_cast<const std::nested_exception*>(&error);
    return wrapper && wrapper->nested_ptr() ? InnermostText(wrapper->nested_ptr()) : error.what();
  } catch (...) {
    return "unknown";
  }
}

}  // namespace

void DebugLog::AttachOutput(LineWrite lineWriter) {
  Output& output = Immortal<Output>();
  std::lock_guard guard(output.lock);
  output.LineWriter = std::move(lineWriter);
}

void DebugLog::WriteLine(std::string_view line) {
  Output& output = Immortal<Output>();
  std::unique_lock guard(output.lock);
  // A copy, so that the writer stays valid if another thread attaches a new one during the call.
  const LineWrite writer = output.LineWriter;
  guard.unlock();  // The writer takes locks of its own, and may log.
  if (writer) {
    writer(line);
    return;
  }
  fmt::print("{}\n", line);
  std::fflush(stdout);
}

void DebugLog::LogException(std::exception_ptr exception) noexcept {
  if (!exception) return;
  try {
    WriteLine("Exception: " + InnermostText(exception));
  } catch (...) {
    // The log itself is broken, so there is nowhere left to report that.
  }
}

}  // namespace tarvocore
