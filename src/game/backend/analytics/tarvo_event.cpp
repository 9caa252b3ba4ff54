/*
 * Keeps the session's clock, current screen, bundle counters and samples, and sends them to
 * AnalyticsService. Screen changes arrive through hooks installed on ScreenAnalytics. TagScreen
 * makes the frame tracker hand in its sample, which returns through TrackFrameRate while
 * currentScreen still names the old screen. LogSessionEnd turns the collected samples into
 * averages and empties the lists for the next session.
 */
#include "game/backend/analytics/tarvo_event.h"

#include <fmt/core.h>

#include <climits>

#include "base/strings.h"
#include "engine/os/device.h"
#include "engine/os/display.h"
#include "game/backend/analytics/fps_analytics.h"
#include "game/backend/analytics/samples.h"
#include "game/backend/session/play_fab_manager.h"
#include "game/content/packages/asset_bundle_manager.h"
#include "game/content/quality/quality_manager.h"
#include "game/shell/screens/screen_analytics.h"
#include "services/reporting.h"

namespace tarvo {
namespace {

const RegisterComponent<TarvoEvent> REGISTRATION("TarvoEvent");

/// Sets up the analytics front from the boot scene.
class Analytics : public Component {
  void Start() override { TarvoEvent::instance()->InitTarvoEvents(); }
};
const RegisterComponent<Analytics> ANALYTICS_REGISTRATION("Analytics");

// The value itself is not needed: its initialiser runs for the side effect of installing both
// screen hooks, without any component having to start.
[[maybe_unused]] const bool HEARS_OF_SCREENS = [] {
  ScreenAnalytics::TagScreen = [](const std::string& name) { TarvoEvent::instance()->TagScreen(name); };
  ScreenAnalytics::LogSessionEnd = [](const std::string& name) {
    // A session end that comes when there is no instance is dropped.
    if (const auto analytics = TarvoEvent::instance()) analytics->LogSessionEnd(name);
  };
  return true;
}();

std::string ConnectionType() {
  return std::string(EnumName(Device::Facts().Reachability));
}

// Any state but the two named ones, including a missing session, is reported as DeveloperLogin.
std::string LoginType() {
  const auto session = PlayFabManager::instance();
  const LoginStates state = session ? session->LoginState : LoginStates::NOT_LOGGED_IN;
  if (state == LoginStates::LOGGED_IN_WITH_DEVICE_ID) return "DeviceLogin";
  return state == LoginStates::LOGGED_IN_WITH_SOCIAL_ACCOUNT ? "SocialLogin" : "DeveloperLogin";
}

/// Null until a quality tier is chosen for the device.
const std::string* DeviceTier() {
  // The result points into the active quality model, so use it at once rather than keep it.
  const QualityModel* quality = QualityManager::ActiveQuality();
  return quality ? &quality->TierName : nullptr;
}

void AddSample(std::vector<double>& samples, double sample) {
  // A list of 100 still takes one more, and one of 101 takes none. Later samples are dropped, so
  // the average of a long session describes its earlier part.
  if (samples.size() <= TarvoEvent::MAX_ARRAY_SIZE) samples.push_back(sample);
}

}  // namespace

int TarvoEvent::GetSecondsFromCurrentTime(DateTime start) {
  // Clamping comes before the cast because converting a double outside the range of int is
  // undefined. The cast drops fractions, so 2.9 seconds become 2.
  return static_cast<int>(std::clamp<double>(TotalSeconds(Time::UtcNow() - start), INT_MIN, INT_MAX));
}

// Restarts the clock that both LoadingTime values are measured from. With currentScreen empty,
// TrackFrameRate drops samples until a first screen is tagged. Both bundle signals share one
// handler, which tells them apart by the byte count.
void TarvoEvent::InitTarvoEvents() {
  currentScreen.clear();
  AppOpenedTime = Time::UtcNow();
  LogTagEvent(TarvoEventType::OpenedApp);
  AssetBundleManager::OnDownloadFinished().Subscribe(this, &TarvoEvent::AssetBundleFinished);
  AssetBundleManager::OnLoadFinished().Subscribe(this, &TarvoEvent::AssetBundleFinished);
}

void TarvoEvent::LogTagEvent(TarvoEventType eventType) {
  // The tag is the enumerator's own name, so renaming an enumerator renames the event.
  AnalyticsService::TagEvent(EnumName(eventType));
}

void TarvoEvent::TagScreen(Text screenName) {
  // Leaving out the first letter lets both Battle and battle match. The return comes before the
  // tracker is told, so the running sample goes on and still belongs to the previous screen.
  if (ContainsText(screenName, "attle")) return;
  if (FPSTracker) FPSTracker->SwitchScreens();  // First, so that its sample counts for the screen that ends.
  currentScreen = screenName;
  AnalyticsService::TagScreen(screenName);
}

void TarvoEvent::SetPlayFabDisplayName(Text name) {
  AnalyticsService::SetProfileAttribute("PlayFabName", name);
}

void TarvoEvent::SetPlayfabTitleID(Text name) {
  AnalyticsService::SetProfileAttribute("TitleID", name);
}

void TarvoEvent::LogGotToSplashScreen() {
  AnalyticsService::TagEvent("GotToSplashScreen", {{"LoadingTime", SecondsSince(AppOpenedTime)}});
}

void TarvoEvent::LogGotToMainMenu(Text currentRank) {
  // The flag is set by the first call and cleared by LogSessionEnd. A repeated call sends neither
  // the event nor the profile attributes below.
  if (std::exchange(SentGotToMainMenuEvent, true)) return;
  AnalyticsService::TagEvent("GotToMainMenu",
                             {{"LoginType", LoginType()}, {"LoadingTime", SecondsSince(AppOpenedTime)}});

  const DeviceFacts& device = Device::Facts();
  const auto set = AnalyticsService::SetProfileAttribute;
  set("ConnectionType", ConnectionType());
  set("ResolutionX", std::to_string(Display::Width()));
  set("ResolutionY", std::to_string(Display::Height()));
  set("GPUMemory", std::to_string(device.GraphicsMemoryMegabytes));
  set("CPUInfo", device.Processor);
  set("GPUInfo", device.GraphicsDeviceName);
  set("SystemMemory", std::to_string(device.MemoryMegabytes));
  set("Rank", currentRank);
  if (const std::string* tier = DeviceTier()) set("DeviceTier", *tier);
}

// An average without samples is left out, since MeanOf would divide by zero. Frame rates of 60 and
// 59 give 59.5, while battery times are rounded to a whole number.
void TarvoEvent::LogSessionEnd(Text screenName) {
  Attributes attributes{{"ScreenName", screenName}};
  if (const std::string* tier = DeviceTier()) attributes["DeviceTier"] = *tier;
  if (!FrameRateUIAvg.empty()) attributes["AvgFrameRateUI"] = fmt::format("{:g}", MeanOf(FrameRateUIAvg));
  if (!FrameRateGameplayAvg.empty()) {
    attributes["AvgFrameRateGameplay"] = fmt::format("{:g}", MeanOf(FrameRateGameplayAvg));
  }
  if (!BatteryTimes.empty())
    attributes["AvgBatteryDrain"] = std::to_string(std::llrint(MeanOf(BatteryTimes)));
  AnalyticsService::TagEvent("SessionEnd", attributes);

  // Clearing happens after the event has been sent, and lets the next session report the main menu
  // again. The bundle counters are not part of this reset.
  SentGotToMainMenuEvent = false;
  FrameRateUIAvg.clear();
  FrameRateGameplayAvg.clear();
  BatteryTimes.clear();
}

void TarvoEvent::AssetBundleFinished(Text /*url*/, std::int64_t totalBytes) {
  if (totalBytes > 0) {
    ++numBundlesDownloaded;
    runningBundleSize += totalBytes;
  } else {
    ++totalBundles;
  }
}

void TarvoEvent::LogAssetBundlesDownloaded(float downloadTime) {
  // Integer division cuts the share: 1 download against 3 loads gives 33. Both divisors are tested
  // first, so a report without loads or without time shows 0.
  const int percentage = totalBundles > 0 ? numBundlesDownloaded * 100 / totalBundles : 0;
  const double speed = downloadTime > 0 ? static_cast<double>(runningBundleSize) / downloadTime : 0;
  AnalyticsService::TagEvent("AssetBundlesLoaded",
                             {{"AssetBundleTime", std::to_string(static_cast<int>(downloadTime))},
                              {"PercentofAllBundlesDownloaded", std::to_string(percentage)},
                              {"DownloadSpeed", fmt::format("{:.2f}", speed)},
                              {"ConnectionType", ConnectionType()}});
}

void TarvoEvent::TrackFrameRate(float avgFPS, int /*percentageUnderTarget*/) {
  if (currentScreen.empty()) return;
  // Called from TagScreen, this still sees the name of the screen that ends, and the prefix picks
  // the list. The fraction is cut, so 59.9 is stored as 59.
  AddSample(currentScreen.starts_with("arena") ? FrameRateGameplayAvg : FrameRateUIAvg, std::trunc(avgFPS));
}

void TarvoEvent::TrackBatteryEvent(const std::map<std::string, int>& /*screenCounts*/, float totalTime) {
  // The state is read again here, so a step reported while the battery is not discharging adds no
  // sample.
  if (Device::Facts().Battery == BatteryStatus::Discharging) AddSample(BatteryTimes, totalTime);
}

}  // namespace tarvo
