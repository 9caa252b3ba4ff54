/*
 * Picks one entry from a JSON list of quality settings to suit the device, applies its shader LOD
 * and quality level, and serves it to the rest of the game. `Init` chooses once and keeps a copy.
 * The static getters go through the singleton and fall back to defaults while there is no manager
 * or no choice.
 */
#include "game/content/quality/quality_manager.h"

#include <algorithm>

#include "base/log.h"
#include "base/strings.h"
#include "engine/os/device.h"
#include "engine/os/display.h"
#include "engine/render/graphics.h"
#include "engine/render/shader.h"

namespace tarvo {
namespace {

const RegisterComponent<QualityManager> REGISTRATION("QualityManager");

constexpr int DEFAULT_GAMEPLAY_FPS = 60;
constexpr int DEFAULT_UI_FPS = 30;

// Text that does not parse is logged and gives an empty list, which `GetQualityModel` turns into
// no choice.
std::vector<QualityModel> ReadEntries(const std::string& text) {
  if (text.empty()) return {};
  try {
    return FromJson<std::vector<QualityModel>>(Json::Parse(text));
  } catch (const JsonError& error) {
    Log::Warning("Tarvo.QualityManager.GetQualityModel. {}", error.what());
    return {};
  }
}

// The member pointer says which rate to read. A rate of 0 or less counts as unset, so an entry
// whose `GameplayFPS` is 0 gives 60.
int FrameRateOr(int QualityModel::*rate, int fallback) {
  const QualityModel* quality = QualityManager::ActiveQuality();
  return quality && quality->*rate > 0 ? quality->*rate : fallback;
}

}  // namespace

void QualityModel::Describe(Fields& fields) {
  fields.Optional("TierName", TierName);
  fields.Optional("Tier", Tier);
  fields.Optional("CompatibleGPUs", CompatibleGPUs);
  fields.Optional("MinumumIOsVersion", MinumumIOsVersion);
  fields.Optional("MinumumAndroidAPIVersion", MinumumAndroidAPIVersion);
  fields.Optional("QualitySetting", QualitySetting);
  fields.Optional("EnablePostEffect", EnablePostEffect);
  fields.Optional("ShaderLabLOD", ShaderLabLOD);
  fields.Optional("DisableReverb", DisableReverb);
  fields.Optional("GameplayRenderTextureMultiplier", GameplayRenderTextureMultiplier);
  fields.Optional("EnableOffsetRendering", EnableOffsetRendering);
  fields.Optional("UIFPS", UIFPS);
  fields.Optional("GameplayFPS", GameplayFPS);
  fields.Optional("IdleTimeoutFPS", IdleTimeoutFPS);
  fields.Optional("IdleTimeoutEnabled", IdleTimeoutEnabled);
  fields.Optional("IdleTimeoutSec", IdleTimeoutSec);
}

void QualityManager::Describe(Fields& fields) {
  fields.Optional("qualityFile", qualityFile);
}

void QualityManager::Init(const std::string& configList) {
  // The flag is set before any work, so a first call that finds no entry still uses up the one
  // chance.
  if (std::exchange(initialized, true)) return;
  graphicsMemory = Device::Facts().GraphicsMemoryMegabytes;
  systemMemory = Device::Facts().MemoryMegabytes;
  resolution = Display::Size();
  chosenQuality = GetQualityModel(configList);
  if (!chosenQuality) return;
  Shader::GlobalMaximumLod = chosenQuality->ShaderLabLOD;
  // A name that is no `QualityLevel` leaves the graphics quality as it was.
  if (const auto level = ParseEnum<QualityLevel>(chosenQuality->QualitySetting)) Graphics::SetQuality(*level);
}

std::optional<QualityModel> QualityManager::GetQualityModel(const std::string& configList) const {
  // The built-in file stands in only for an empty list, not for one that fails to parse.
  const auto entries = ReadEntries(configList.empty() && qualityFile ? qualityFile->Text : configList);
  if (entries.empty()) return std::nullopt;

  const DeviceFacts& device = Device::Facts();
  const int apiLevel = GetAndroidSDKLevel();
  const QualityModel* gpuMatch = nullptr;
  // The fallback if nothing below matches. It points into the local list, so the result is
  // returned as a copy.
  const QualityModel* bestByApi = &entries.front();
  int bestLevel = 1;
  for (const QualityModel& entry : entries) {
    if (std::ranges::count(entry.CompatibleGPUs, device.GraphicsDeviceName) > 0) gpuMatch = &entry;
    // At API level 29, entries asking for 24, 28 and 30 raise `bestLevel` to 24 and then 28, and
    // the third is passed over, so the second is kept. Of equal entries the last wins. At level 0
    // none passes, as `bestLevel` starts at 1.
    if (entry.MinumumAndroidAPIVersion >= bestLevel && entry.MinumumAndroidAPIVersion <= apiLevel) {
      bestByApi = &entry;
      bestLevel = entry.MinumumAndroidAPIVersion;
    }
    // On Vulkan the first high-tier entry ends the search, unless a GPU match stood before it or
    // is that entry itself.
    if (!gpuMatch && device.GraphicsInterface == "Vulkan" && entry.Tier == QualityTier::high) return entry;
  }
  return gpuMatch ? *gpuMatch : *bestByApi;
}

int QualityManager::GetAndroidSDKLevel() {
  constexpr std::size_t LEVEL_LENGTH = 3;
  const DeviceFacts& device = Device::Facts();
  const std::size_t dash = device.OperatingSystem.find('-');
  // A desktop's description has dashes and numbers too, as in "6.1.0-28 x86".
  if (device.Platform == Platform::Desktop || dash == std::string::npos) return 0;
  // Takes at most three characters after the first dash: a description ending in "API-29", with no
  // earlier dash, gives 29. Text that is no number gives 0.
  return ParseInt(device.OperatingSystem.substr(dash + 1, LEVEL_LENGTH)).value_or(0);
}

const QualityModel* QualityManager::ActiveQuality() {
  return instance() ? instance()->ChosenQuality() : nullptr;
}

QualityTier QualityManager::ActiveTier() {
  return instance() ? instance()->Tier() : QualityTier::defaultQuality;
}

std::string QualityManager::ActiveTierName() {
  return std::string(EnumName(ActiveTier()));
}

int QualityManager::GetGameplayFPS() {
  return FrameRateOr(&QualityModel::GameplayFPS, DEFAULT_GAMEPLAY_FPS);
}

int QualityManager::GetUIFPS() {
  return FrameRateOr(&QualityModel::UIFPS, DEFAULT_UI_FPS);
}

std::vector<std::string> QualityManager::GetQualityTiers() {
  std::vector<std::string> names;
  // `defaultQuality` is left out, being the answer for no choice, and `Count` is no tier.
  for (const QualityTier tier : {QualityTier::low, QualityTier::medium, QualityTier::high}) {
    names.emplace_back(EnumName(tier));
  }
  return names;
}

}  // namespace tarvo
