#pragma once

#include <atomic>
#include <functional>
#include <memory>

#include "base/date_time.h"

namespace tarvo {

/// A scheduled call, which is cancelled when its `Timer` is stopped, replaced or destroyed.
///
/// Stopping never waits, so it is safe under any lock and inside the call itself. On a clock with threads
/// a call that has just begun may therefore still run: it should reach its owner through a weak pointer.
class Timer {
 public:
  Timer() = default;
  Timer(Timer&&) noexcept = default;
  Timer& operator=(Timer&& other) noexcept;
  ~Timer() { Stop(); }

  void Stop();
  /// False once stopped, and from the moment a one-off call begins.
  bool IsRunning() const;

 private:
  friend class Clock;
  struct State;

  std::shared_ptr<State> state;
};

/// The source of all time: `SystemClock` in the programs, `ManualClock` in tests and simulations.
/// A clock outlives its timers. All of it may be called from any thread.
class Clock {
 public:
  virtual ~Clock() = default;

  /// Calendar time, which may jump.
  virtual DateTime UtcNow() const = 0;
  /// Seconds since some fixed moment; never goes back.
  virtual double Elapsed() const = 0;

  [[nodiscard]] Timer After(double seconds, std::function<void()> call);
  /// The first call comes after one period.
  [[nodiscard]] Timer Every(double seconds, std::function<void()> call);

 protected:
  /// Runs `call` once `Elapsed()` has reached `due`, never inside this call and with no lock held.
  virtual void Schedule(double due, std::function<void()> call) = 0;

 private:
  Timer Start(double seconds, bool repeats, std::function<void()> call);
  void Arm(const std::shared_ptr<Timer::State>& state, double due);
};

}  // namespace tarvo
