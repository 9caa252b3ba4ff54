#pragma once

#include <array>
#include <functional>
#include <optional>

#include "core/data/ability_database_element.h"
#include "core/progression/progression_data_manager.h"
#include "engine/localization/localization.h"
#include "engine/scene/behaviour.h"
#include "game/battle/widgets/skill_info_elements.h"

namespace tarvo {

class Animator;
class BadgeComponent;
class CharacterProgressBar;
class GenericAnimationCallback;
class Image;
class Label;
class ParticleSystem;
class Sprite;
class TarvoButton;

/// The card that shows one skill: its icon, name, description, level, upgrade price, fragments, and a row
/// for each of its effects with what the next level adds. On the description screen it also levels the
/// skill up. It skips whatever its template leaves out, and answers the parameters of its texts.
class SkillFrame : public Component, public ParameterProvider {
 public:
  using SkillInfo = tarvocore::AbilityDatabaseElement::SkillInfo;

  struct Look {
    bool IsMini = false;
    /// Shows a normal skill even when the player has neither unlocked nor equipped it.
    bool SkipLock = false;
    bool UseRarityLabelColor = false;
    /// The skill paired with an assist skill, whose charge sets the strength of the assist's first effect.
    const tarvocore::AbilityDatabaseElement* RelativeSkill = nullptr;
  };

  void Describe(Fields& fields) override;

  /// `level` counts from 0. A card that has been locked stays so until `SetFilled`.
  void Configure(const tarvocore::AbilityDatabaseElement& skill, std::string characterId, int level,
                 Look look);
  void Lock();
  void SetFilled(bool state);

  const tarvocore::AbilityDatabaseElement* ConfiguredSkill() const { return configuredSkill; }
  const std::string& ConfiguredCharacterId() const { return configuredCharacterId; }
  int ConfiguredLevel() const { return configuredLevel; }
  bool IsUpgradeInProgress() const { return isUpgradeInProgress; }
  Node* UpgradeEffectStartPos() const { return upgradeEffectStartPos; }
  BadgeComponent* Badge() const { return badge; }
  /// Enough fragments, counting the blank ones, and below the top level. Gold is asked for later.
  bool CanUpgrade() const;
  bool HasUpgradableSkillConfigured() const;

  void ShowInfo(bool state);
  void ShowUpgrade(bool state);
  void SetFadeState(bool faded);
  void SetUpgradeButtonInteractable(bool state);
  /// Shows again whether an upgrade is in reach, after another card has spent fragments or gold.
  void RefreshUpgradeState();
  /// Marks the card without telling the owner, while another card upgrades.
  void UpgradeInProgress(bool state) { isUpgradeInProgress = state; }
  void SetUpgradeInProgress(bool state);
  void OnCharacterAnimating(bool isAnimating);
  void SetProgressBarEffectPrefab(ParticleSystem* effect);
  void AnimateProgress(int addFragments);
  /// Counts the values of the description towards those of a level, from 1.
  void AnimateAddStatAmounts(int nLvl);
  /// Shows the object of that gem colour's index and hides the others.
  static void EnablePowerGemByColor(const std::vector<Handle<Node>>* objects, tarvocore::GemColorCode color);
  static void SetInfoElementActive(const SkillInfoElements& row, bool state);
  /// The icon of an effect type, or none.
  static std::shared_ptr<Sprite> TypeIcon(tarvocore::AbilityComponentType type);

  void Exposed_OnLevelUpClick();
  void Exposed_ShowInfo(bool state);
  void Exposed_ToggleInfo();

  std::optional<std::string> GetParameterValue(const std::string& paramName) override;

  /// Whether the character levelled up too, once an upgrade has been shown.
  std::function<void(bool)> OnCharacterUpdated;
  std::function<void(bool)> OnUpgradeInProgress;

  float MaxAnimationStatTime = 0.2f;
  float DisabledAlpha = 1;

 private:
  using DataArray = std::array<float, 4>;

  void Update() override;
  void OnDisable() override;
  bool IsHiddenFromPlayer(bool skipLock);
  void ShowLevel();
  void LoadIcon(bool isMini);
  void ShowPowerGemGrid();
  void ShowEffectRows();
  void FillUpgradeRow(const SkillInfoElements& row, const SkillInfoElements& main, const SkillInfo& current,
                      const SkillInfo* next);
  void ListenToUpgradePreview();
  void OnLevelUpResult(bool skillLevelledUp, bool characterLevelledUp);
  void ShowUpgradedSkillInfo();
  void OnUpgradeElementsAnimationExit(int stateHash, int tagHash);
  void ProcessLevelUp();
  void UpdateArray(int level);
  std::optional<std::string> RowParameter(const std::string& paramName) const;
  std::optional<std::string> SkillParameter(const std::string& paramName) const;

  Handle<Image> iconImage;
  Handle<Node> powerGemPreviewGroup;
  Handle<Node> powerGemCellTemplate;
  Handle<TarvoButton> upgradeButton;
  Handle<Node> filledGroup;
  Handle<Node> emptyGroup;
  Handle<CharacterProgressBar> levelProgressBar;
  Handle<Node> upgradeEffectStartPos;
  std::vector<SkillInfoElements> skillInfoElements;
  std::vector<SkillInfoElements> previewSkillInfoElements;
  std::vector<SkillInfoElements> upgradeSkillInfoElements;
  Handle<Animator> upgradePreviewAnimator;
  Handle<Node> upgradeArrow;
  Handle<Label> upgradeXpGainText;
  std::vector<Handle<Image>> rarityBackgroundImages;
  std::vector<float> powerGemLayoutScale;
  Handle<BadgeComponent> badge;
  Handle<Label> nameLabel;
  Handle<Label> descLabel;
  Handle<Label> levelLabel;
  Handle<Label> levelNumber;
  Handle<Label> upgradePrice;
  Handle<Animator> animator;

  std::optional<tarvocore::SkillLevelDefinition> SkillLevelDef;
  std::optional<tarvocore::PlayerCharacterSkill> PlayerSkill;
  const tarvocore::AbilityDatabaseElement* configuredSkill = nullptr;
  const tarvocore::AbilityDatabaseElement* relativeSkill = nullptr;
  std::string configuredCharacterId;
  int configuredLevel = 0;

  DataArray PrevDataArray{};
  DataArray CurrentDataArray{};
  DataArray LerpedDataArray{};
  bool AnimatingStats = false;
  float AnimationStatTime = 0;

  const SkillInfo* currentSkillInfo = nullptr;
  const SkillInfo* nextLevelSkillInfo = nullptr;

  bool IsCharacterAnimating = false;
  bool IsSkillLevellingUp = false;
  bool IsCharacterLevellingUp = false;
  bool IsInfoVisible = false;
  bool isUpgradeInProgress = false;
  bool isListeningToPreview = false;
  /// While a finished upgrade waits for its preview to end: how long it may still wait.
  std::optional<float> upgradePreviewWaitLeft;
};

}  // namespace tarvo
