/*
 * Prints messages at or above a shared level and hands each one to the registered listeners. One
 * state, made on first use, serves the whole process; its atomics let an unwanted message be
 * dropped before it is formatted or a lock is taken.
 */
#include "base/log.h"

#include <spdlog/logger.h>
#include <spdlog/sinks/stdout_color_sinks.h>

#include <atomic>
#include <mutex>
#include <vector>

namespace tarvo {
namespace {

struct State {
  State() {
    printer.set_pattern("%H:%M:%S.%e %^%l%$ %v");
    // Lets everything through, so that `level` alone decides; spdlog's default would drop debug
    // messages.
    printer.set_level(spdlog::level::trace);
  }

  spdlog::logger printer{"tarvo", std::make_shared<spdlog::sinks::stderr_color_sink_mt>()};
  std::atomic<LogLevel> level = LogLevel::Warning;
  std::atomic<bool> hasListeners = false;
  // Recursive, because a callback may log and so enter `Write` again on the same thread.
  std::recursive_mutex listenersMutex;
  std::vector<const LogListener::Callback*> listeners;
};

State& Shared() {
  static State state;
  return state;
}

}  // namespace

void Log::Write(LogLevel level, std::string_view message) {
  using Printed = spdlog::level::level_enum;
  constexpr Printed PRINTED[] = {Printed::debug, Printed::info, Printed::warn, Printed::err, Printed::off};
  State& state = Shared();
  if (level >= state.level) state.printer.log(PRINTED[static_cast<int>(level)], message);
  if (!state.hasListeners) return;

  const std::lock_guard lock(state.listenersMutex);
  for (const auto* listener : state.listeners) {
    (*listener)(level, message);
  }
}

void Log::SetLevel(LogLevel level) {
  Shared().level = level;
}

LogLevel Log::Level() {
  return Shared().level;
}

void Log::Format(LogLevel level, fmt::string_view format, fmt::format_args args) {
  if (level >= Level() || Shared().hasListeners) Write(level, fmt::vformat(format, args));
}

LogListener::LogListener(Callback callback) : callback(std::move(callback)) {
  State& state = Shared();
  const std::lock_guard lock(state.listenersMutex);
  // The address of the member is registered, not the parameter, which has been moved from.
  state.listeners.push_back(&this->callback);
  state.hasListeners = true;
}

LogListener::~LogListener() {
  State& state = Shared();
  // Waits for a callback running on another thread, so none is called after its listener is gone.
  const std::lock_guard lock(state.listenersMutex);
  std::erase(state.listeners, &callback);
  state.hasListeners = !state.listeners.empty();
}

}  // namespace tarvo
