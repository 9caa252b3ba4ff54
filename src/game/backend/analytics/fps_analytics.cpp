/*
 * Counts frames and slow frames on each update and watches the battery while it discharges, then
 * hands the results to TarvoEvent. Start registers the component there, and TarvoEvent calls back
 * SwitchScreens when a screen ends. Frame totals restart with each screen, whereas the battery
 * totals restart with each sufficient drop of the level.
 */
#include "game/backend/analytics/fps_analytics.h"

#include "engine/os/device.h"
#include "game/backend/analytics/tarvo_event.h"
#include "game/shell/screens/ui_manager.h"

namespace tarvo {
namespace {

const RegisterComponent<FPSAnalytics> REGISTRATION("FPSAnalytics");

constexpr float BATTERYCHECK = 3;
constexpr float BATTERY_STEP = 0.009f;
/// A frame is slow when its rate is this far below the target.
constexpr float SLOW_FRAME_MARGIN = 2;

}  // namespace

void FPSAnalytics::Start() {
  TarvoEvent::instance()->FPSTracker = this;
  lastBatteryLevel = Device::Facts().BatteryLevel;
}

void FPSAnalytics::Update() {
  const float deltaTime = Time::UnscaledDeltaTime();
  ++frameCount;
  totalTime += deltaTime;
  // The first test avoids a division by zero. At a target of 60, a frame of 0.02 seconds runs at
  // 50, and 50 + 2 does not exceed 60, so it is slow.
  if (deltaTime > 0 && 1 / deltaTime + SLOW_FRAME_MARGIN <= static_cast<float>(Time::TargetFrameRate())) {
    ++slowFrames;
  }
  if (Device::Facts().Battery == BatteryStatus::Discharging) WatchBattery(deltaTime);
}

void FPSAnalytics::WatchBattery(float deltaTime) {
  batteryInterval += deltaTime;
  batteryTime += deltaTime;
  if (batteryInterval <= BATTERYCHECK) return;
  batteryInterval = 0;
  const auto screens = UIManager::instance();
  if (const TarvoScreen* screen = screens ? screens->CurrentActiveScreen() : nullptr) {
    ++ScreenCounts[std::string(EnumName(screen->ScreenName))];
  }

  const float level = Device::Facts().BatteryLevel;
  // lastBatteryLevel stays as it was until a drop is large enough, so small drops add up over
  // several checks.
  if (lastBatteryLevel - level <= BATTERY_STEP) return;
  // The first step began before the game did.
  if (!std::exchange(firstCheck, false)) TarvoEvent::instance()->TrackBatteryEvent(ScreenCounts, batteryTime);
  batteryTime = 0;
  lastBatteryLevel = level;
  ScreenCounts.clear();
}

void FPSAnalytics::SwitchScreens() {
  const float average = totalTime > 0 ? static_cast<float>(frameCount) / totalTime : 0;
  TarvoEvent::instance()->TrackFrameRate(average, frameCount > 0 ? slowFrames * 100 / frameCount : 0);
  slowFrames = 0;
  frameCount = 0;
  totalTime = 0;
}

}  // namespace tarvo
