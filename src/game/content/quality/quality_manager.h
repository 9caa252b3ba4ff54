#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/assets/text_asset.h"
#include "game/shell/singleton.h"

namespace tarvo {

/// The names are the tiers' folders on the server.
enum class QualityTier { defaultQuality, low, medium, high, Count };

/// Chooses the device's quality tier, once, from the title data's list. It lives on the boot object.
class QualityManager : public Singleton<QualityManager> {
 public:
  struct QualityModel {
    std::string TierName;
    QualityTier Tier = QualityTier::defaultQuality;
    std::vector<std::string> CompatibleGPUs;
    float MinumumIOsVersion = 0;
    int MinumumAndroidAPIVersion = 0;  ///< Below 1, the entry is never chosen by API level.
    std::string QualitySetting;
    bool EnablePostEffect = false;
    int ShaderLabLOD = 0;
    bool DisableReverb = false;
    float GameplayRenderTextureMultiplier = 1;
    bool EnableOffsetRendering = false;
    int UIFPS = 0;
    int GameplayFPS = 0;
    int IdleTimeoutFPS = 0;
    bool IdleTimeoutEnabled = false;
    int IdleTimeoutSec = 0;

    void Describe(Fields& fields);
  };

  void Describe(Fields& fields) override;

  /// `configList` is the raw "QualityConfig"; when it is empty the built-in list serves. Only the first call
  /// counts.
  void Init(const std::string& configList);
  bool Initialized() const { return initialized; }
  /// Null until `Init`, and when there was nothing to choose from.
  const QualityModel* ChosenQuality() const { return chosenQuality ? &*chosenQuality : nullptr; }
  QualityTier Tier() const { return chosenQuality ? chosenQuality->Tier : QualityTier::defaultQuality; }
  bool PostEffectsEnabled() const { return !chosenQuality || chosenQuality->EnablePostEffect; }

  /// As they were at `Init`; memory in megabytes.
  int DeviceGraphicsMemory() const { return graphicsMemory; }
  int DeviceSystemMemory() const { return systemMemory; }
  IVec2 DeviceResolution() const { return resolution; }

  // These also answer while there is no manager or no choice.

  static const QualityModel* ActiveQuality();
  static QualityTier ActiveTier();
  static std::string ActiveTierName();
  static int GetGameplayFPS();
  static int GetUIFPS();
  static std::vector<std::string> GetQualityTiers();

  /// The entry that names this device's GPU, else the most demanding one that its API level allows, else the
  /// first.
  std::optional<QualityModel> GetQualityModel(const std::string& configList) const;
  /// 0 when the operating system's description names none.
  static int GetAndroidSDKLevel();

 private:
  std::shared_ptr<TextAsset> qualityFile;
  int graphicsMemory = 0;
  int systemMemory = 0;
  IVec2 resolution{0};
  std::optional<QualityModel> chosenQuality;
  bool initialized = false;
};

using QualityModel = QualityManager::QualityModel;

}  // namespace tarvo
