/*
 * Shows frame time, frame rate and heap size in one label and recolours it when the heap passes
 * the limit of a MemoryStats on the same node. Update limits how often this happens and passes
 * live figures to Refresh, which also accepts figures from other callers. The debug lines live
 * apart from this, in one list held as an engine service.
 */
#include "game/devtools/diagnostics/diagnostics.h"

#include <fmt/core.h>

#include "engine/text/label.h"
#include "engine/time/time.h"
#include "game/devtools/testing/test_manager.h"
#include "services/launch_settings.h"

namespace tarvo {
namespace {

const RegisterComponent<DiagnosticsOverlay> OVERLAY("DiagnosticsOverlay");
const RegisterComponent<MemoryStats> MEMORY_STATS("MemoryStats");
const RegisterComponent<FPSCounter> FPS_COUNTER("FPSCounter");
const RegisterComponent<OnScreenDebug> ON_SCREEN_DEBUG("OnScreenDebug");

constexpr double REFRESH_SECONDS = 0.5;

}  // namespace

void DiagnosticsOverlay::Describe(Fields& fields) {
  fields.Required("text", text);
  fields.Optional("warningColor", warningColor);
}

std::string DiagnosticsOverlay::ReadOut(float smoothedFrameSeconds, std::size_t allocatedBytes) {
  // A zero frame time reads as 0 fps instead of dividing by zero; 0.0167 s gives 59.9, printed as
  // 60.
  const float framesPerSecond = smoothedFrameSeconds > 0 ? 1 / smoothedFrameSeconds : 0;
  return fmt::format("{:.1f} ms  {:.0f} fps  {:.1f} MB", smoothedFrameSeconds * 1000, framesPerSecond,
                     static_cast<double>(allocatedBytes) / MemoryStats::BYTES_TO_MEGABYTES);
}

void DiagnosticsOverlay::Start() {
  if (!LaunchSettings::Current().ShowDiagnostics) GetNode().SetActive(false);
}

void DiagnosticsOverlay::Update() {
  // lastRefresh starts at -1, so even an Update at time 0 passes: 0 - (-1) is above 0.5.
  if (Time::RealElapsed() - lastRefresh < REFRESH_SECONDS) return;
  lastRefresh = Time::RealElapsed();
  Refresh(Time::SmoothDeltaTime(), AllocatedMemoryBytes());
}

void DiagnosticsOverlay::Refresh(float smoothedFrameSeconds, std::size_t allocatedBytes) {
  // Taken before the first recolouring; later the label may already carry the warning colour.
  if (!normalColor) normalColor = text->GetColor();
  text->SetText(ReadOut(smoothedFrameSeconds, allocatedBytes));
  MemoryStats* stats = GetNode().Get<MemoryStats>();
  // Exactly at the limit is not over it, and without a MemoryStats there is no warning.
  const bool isOver = stats && static_cast<double>(allocatedBytes) / MemoryStats::BYTES_TO_MEGABYTES >
                                   static_cast<double>(stats->memoryLimit);
  if (stats) stats->showMaxAllocatedMemoryLimitWarning = isOver;
  text->SetColor(isOver ? warningColor : *normalColor);
}

void MemoryStats::Describe(Fields& fields) {
  fields.Optional("memoryLimit", memoryLimit);
  fields.Optional("showMemoryStats", showMemoryStats);
}

std::vector<std::string>& OnScreenDebug::DebugLogs() {
  return Engine::Service<std::vector<std::string>>();
}

void OnScreenDebug::ExtendList(int size) {
  auto& logs = DebugLogs();
  // Never shrinks the list: a size of 2 gives three lines, a negative size one.
  while (static_cast<int>(logs.size()) < std::max(size + 1, 1))
    logs.emplace_back();
}

}  // namespace tarvo
