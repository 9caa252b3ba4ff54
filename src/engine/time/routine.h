// Timed routines and what they can wait for. Main thread only.
//
// Routines take their parameters by value and are never capturing lambdas.
//
// g++ 12 destroys twice the members of a lambda or a braced record that is written inside a `co_await`
// expression. So a lambda there captures by reference (`[&]`, `[this]`; the routine's locals outlive the
// wait), and a record with a text or a list in it is given a name on the line before.
#pragma once

#include <coroutine>
#include <functional>
#include <memory>
#include <optional>
#include <string_view>
#include <utility>
#include <variant>

namespace tarvo {

struct RoutineState;

/// The return type of a timed routine. It does nothing until it is handed to `Component::StartRoutine` or
/// awaited by another routine, whose owner it then shares. An exception ends it alone and is logged.
class [[nodiscard]] Routine {
 public:
  struct promise_type {
    RoutineState* State = nullptr;

    Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception();
  };
  using Frame = std::coroutine_handle<promise_type>;

  /// A routine that ends at once.
  Routine() = default;
  Routine(Routine&& other) noexcept : frame(std::exchange(other.frame, {})) {}
  Routine& operator=(Routine&& other) noexcept;
  ~Routine();

  bool await_ready() const noexcept { return !frame; }
  void await_suspend(Frame caller) const;
  void await_resume() const noexcept {}

 private:
  friend class RoutineScheduler;
  explicit Routine(Frame frame) : frame(frame) {}
  Frame frame;
};

/// Refers to a started routine. Awaiting it goes on when that routine has ended or was stopped, and at once
/// for an empty handle.
class RoutineHandle {
 public:
  RoutineHandle() = default;

  bool IsRunning() const;
  explicit operator bool() const { return IsRunning(); }
  /// A routine that is stopped while it executes goes on to its next wait and never returns from it.
  void Stop() const;
  std::string_view Name() const;

  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Frame caller) const;
  void await_resume() const noexcept {}

 private:
  friend class RoutineScheduler;
  explicit RoutineHandle(std::weak_ptr<RoutineState> state) : state(std::move(state)) {}
  std::weak_ptr<RoutineState> state;
};

/// What `NextFrame`, `Seconds` and the like return, for `co_await`.
class [[nodiscard]] Wait {
 public:
  enum class Kind { LaterFrame, EndOfFrame, Condition, OtherRoutine };

  explicit Wait(Kind kind, std::function<bool()> isOver = {}) : kind(kind), isOver(std::move(isOver)) {}

  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Frame caller) const;
  void await_resume() const noexcept {}

 private:
  Kind kind;
  std::function<bool()> isOver;
};

Wait NextFrame();
/// Goes on after this frame has been drawn.
Wait EndOfFrame();
/// Scaled time; at least until the next frame.
Wait Seconds(float seconds);
/// Time that ignores the time scale; at least until the next frame.
Wait RealSeconds(float seconds);

/// Asks at once and then once a frame.
template <class Condition>
Wait Until(Condition condition) {
  static_assert(
      std::is_trivially_destructible_v<Condition> || std::is_same_v<Condition, std::function<bool()>>,
      "Capture by reference here: see the top of routine.h");
  return Wait(Wait::Kind::Condition, [condition]() -> bool { return condition(); });
}

template <class Condition>
Wait While(Condition condition) {
  static_assert(
      std::is_trivially_destructible_v<Condition> || std::is_same_v<Condition, std::function<bool()>>,
      "Capture by reference here: see the top of routine.h");
  return Wait(Wait::Kind::Condition, [condition] { return !condition(); });
}

/// Turns a callback into something a routine can wait for. Copies share one value, and the first answer
/// counts; one that comes after the routine has stopped is harmless.
///     Answer<int> coins;
///     wallet.Fetch(coins);
///     const int amount = co_await coins;
template <class T = std::monostate>
class Answer {
 public:
  void operator()(T result = {}) const {
    if (!*value) *value = std::move(result);
  }
  bool HasArrived() const { return value->has_value(); }

  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Frame caller) const {
    Wait(Wait::Kind::Condition, [shared = value] { return shared->has_value(); }).await_suspend(caller);
  }
  T await_resume() const { return **value; }

 private:
  std::shared_ptr<std::optional<T>> value = std::make_shared<std::optional<T>>();
};

}  // namespace tarvo
