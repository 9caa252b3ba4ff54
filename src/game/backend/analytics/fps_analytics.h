#pragma once

#include <map>

#include "engine/scene/behaviour.h"

namespace tarvo {

/// Measures the frame rate of each visit to a screen, and how long each step of the battery lasts, for the
/// analytics front. It lives in the boot scene.
class FPSAnalytics : public Component {
 public:
  /// Hands in the sample of the visit that ends, and starts the next.
  void SwitchScreens();

 private:
  void Start() override;
  void Update() override;
  void WatchBattery(float deltaTime);

  float batteryInterval = 0;
  float batteryTime = 0;
  float lastBatteryLevel = 0;
  bool firstCheck = true;
  std::map<std::string, int> ScreenCounts;
  int slowFrames = 0;
  int frameCount = 0;
  float totalTime = 0;
};

}  // namespace tarvo
