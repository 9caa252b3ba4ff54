#pragma once

#include "game/shell/singleton.h"

namespace tarvo {

/// The backend's clock, which every rule about dates reads in place of the device's.
class TimeManager : public LazySingleton<TimeManager> {
 public:
  /// The device's time until the offset has been measured, and after a failed measurement.
  DateTime ServerUtcNow() const { return Time::UtcNow() + ClientTimeOffset; }

  /// Asks the backend for its time. The callback runs inside this call: it does not wait for the answer.
  void CalculateClientTimeOffset(const std::function<void()>& onTimeReceived = {});

 private:
  void OnAppPause(bool paused) override;

  TimeSpan ClientTimeOffset{};
};

}  // namespace tarvo
