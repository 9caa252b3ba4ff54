#pragma once

#include <condition_variable>
#include <map>
#include <mutex>
#include <thread>

#include "base/clock.h"

namespace tarvo {

/// The machine's time. Timers run one after another on a thread that starts with the first of them.
class SystemClock : public Clock {
 public:
  DateTime UtcNow() const override;
  double Elapsed() const override;

 private:
  void Schedule(double due, std::function<void()> call) override;
  void RunTimers(const std::stop_token& stop);

  const std::chrono::steady_clock::time_point start = std::chrono::steady_clock::now();
  std::mutex mutex;
  std::condition_variable_any changed;
  std::multimap<double, std::function<void()>> calls;
  std::jthread thread;  // Last, so that it ends before what it uses.
};

}  // namespace tarvo
