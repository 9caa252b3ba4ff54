#pragma once

#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/progression/shop.h"
#include "core/rules/gem_color_code.h"
#include "engine/localization/localization.h"
#include "game/battle/character/character_anim_type.h"
#include "game/battle/cinematics/character_showcase.h"
#include "game/characters/loadout/loadout_widget.h"
#include "game/characters/loadout_element.h"
#include "game/characters/team_shop.h"
#include "game/shell/screens/tarvo_screen.h"

namespace tarvo {

class AdvancedProgressBar;
class Animator;
class BadgeComponent;
class BattleCharacterController;
class CharacterColorSelector;
class CharacterDefinition;
class CharacterSkinLock;
class DropGemDisplay;
class Image;
class Label;
class ParticleSystem;
class SkillFrame;
class Sprite;
class TarvoButton;
class ThreeStepParticleMove;

/// The full page of one character: its model on a small stage, its story, level, fragments, ratings and
/// skills, and its costumes and colours. Here the player previews moves on the model, swaps and upgrades
/// skills, and tries on, buys and applies looks. Options: the `LoadoutCharacter` (shared), the skin id and
/// the colour index. The opener learns of the look chosen and of a level-up through the link's callbacks. The
/// topics live in their own files: skins, skills and stage.
class DescriptionScreen : public TarvoScreen,
                          public CharacterDescriptionLink,
                          public CharacterShowcase,
                          public ParameterProvider {
 public:
  struct AffinityWidget {
    void Describe(Fields& fields);

    Handle<SkillFrame> affinitySkillFrame;
    Handle<Image> affinitySkillFrameIcon;
  };

  void Describe(Fields& fields) override;
  void SetInteractable(bool isActive) override;
  void Unload() override;
  std::optional<std::string> GetParameterValue(const std::string& parameter) override;

  const std::shared_ptr<CharacterDefinition>& ConfiguredCharacterDef() const override {
    return configuredCharacterDef;
  }
  /// The player's actions wait while it is.
  bool Busy() const;
  void Configure(std::shared_ptr<LoadoutCharacter> character, std::string skinId, int colorIndex,
                 bool animate);

  // Leaving, the info panel and the store shortcut.
  void InitiateExit();
  void SendValuesThenExit();
  void OnStoreClick();
  void OnInfoFrameClick();
  void Exposed_ShowTooltipByIndex(int index);
  void EnableInteractability();
  Color GetCharacterColor(const tarvocore::CharacterDatabaseElement& definition) const;

  // Skins and colours: description_screen_skins.cpp.
  void NextSkin() { ChangeSelectedSkin(true); }
  void PrevSkin() { ChangeSelectedSkin(false); }
  void ChangeSelectedColor(bool next);
  void Exposed_ChangeSelectedColor(bool next) { ChangeSelectedColor(next); }
  void ChangeSelectedColor(int index);
  bool IsSelectedSkinLocked() const;
  bool IsSelectedColorLocked() const;
  bool HasChanges() const;
  bool CanApplyChanges() const;
  void RefreshApplyChangesButton();
  void Exposed_OnApplyButtonClick(bool showDialog);
  void SaveChanges(bool showDialog);
  void ToggleShowSkinUI(bool revert);
  void ShowPurchasePrompt(const std::string& skinId, int colorIndex);
  /// The costume menu's own close, which does what the costume button does.
  void Exposed_CloseCostumes() { ToggleShowSkinUI(false); }

  // Skills and progress: description_screen_skills.cpp.
  void Exposed_ToggleInventory();
  void Exposed_TogglePeekSkill();
  void Exposed_ShowPeekSkill(bool show) { ShowPeekSkill(show); }
  void ShowPeekSkill(bool show);
  void Exposed_PeekInventorySkill(int inventorySkillFrameIndex);
  void Exposed_AssignPeekSkillToSlot(int activeSkillFrameIndex);

  // The stage: description_screen_stage.cpp.
  void Exposed_PlaySkill(int activeSkillFrameIndex);
  void Exposed_PlayInventorySkill(int inventorySkillFrameIndex);
  void Exposed_PlayPeekSkill();
  void Exposed_PlaySupport();
  void Exposed_PlaySuper();
  bool TryPlayCharacterAnimation(CharacterAnimType type);
  bool AnimatingCharacter() const;

  /// Whether the model plays a move: the skill cards hold their upgrades meanwhile.
  Event<bool> onCharacterAnimating;
  /// A level-up has been shown and the screen configured again.
  Event<> OnCharacterDescriptionReady;

  static constexpr float DUMMY_OFFSET = -1.95f;
  static constexpr const char* UNASSIGNED_SKIN_KEY = "___unassigned___";

 protected:
  Routine Init(ScreenOptions options) override;
  void OnStart() override;
  void OnUpdate() override;

 private:
  void ConfigureInfoPanel(const tarvocore::CharacterDatabaseElement& definition,
                          const tarvocore::PlayerCharacter& record);
  void ConfigureAffinity(const tarvocore::CharacterDatabaseElement& definition);
  int ShownLevel() const;
  /// The player's own record of the character, which upgrades and purchases change; the opener's copy when
  /// the player has none.
  tarvocore::PlayerCharacter* Record() const;
  const tarvocore::CharacterDatabaseElement* Definition() const;
  std::string CharacterId() const;
  std::optional<std::string> LevelValue(const std::vector<int>& table) const;
  bool IsCharacterInLoadoutThatApplies() const;

  // Skins and colours.
  void ConfigureSkinsAndColors(const std::string& skinId, int colorIndex);
  CharacterColorSelector& AddSwatch();
  std::string ColorKey() const;
  const std::vector<std::vector<std::string>>* ColorsOf(const std::string& key) const;
  void ChangeSelectedSkin(bool next);
  void SetSkinChangesButtonAppearance(bool apply);
  /// What the apply button does: apply, buy at the store's price, or why it cannot.
  std::string ApplyButtonText(bool skinLocked, bool colorLocked) const;
  void OnSkinOrColorPurchaseSuccess(const TeamShop::PurchaseItemResult& result);
  void OnSkinOrColorPurchaseFailed(const TeamShop::PurchaseError& error);
  void SetStatusHudInteractability(bool state);

  // Skills and progress.
  void ConfigureSkillCards(const tarvocore::CharacterDatabaseElement& definition,
                           tarvocore::PlayerCharacter& record, bool animate);
  void ConfigureInventorySkills(const tarvocore::CharacterDatabaseElement& definition,
                                const tarvocore::PlayerCharacter& record, bool animate);
  void ConfigureCard(SkillFrame& card, const tarvocore::AbilityDatabaseElement* skill, int level,
                     bool isMini);
  void ListenToCard(SkillFrame& card, bool reportsProgress);
  int SkillLevelOf(const std::string& characterId, const std::string& skillId) const;
  void OnSkillUpgraded(SkillFrame& card, bool characterLevelledUp);
  void OnSkillUpgradeInProgress(bool state);
  void UpdateBlankFragments();
  void UpdateCharacterFragments(float value);
  void AddNextCharacterFragmentTarget(float value) { animateToFragmentsQueue.push_back(value); }
  void AnimateCharacterFragments(std::function<void()> onFinished);
  void StopAnimatingCharacterFragments();
  void PlayFragmentIncrementAudio(int value);
  Routine AnimateFragments(float end, std::function<void()> onFinished);
  void PerformLevelUp();
  /// Counts a number up on a label, pulsing the animator at each whole step.
  Routine AnimateAddAmount(Handle<Label> text, Handle<Animator> animator, std::string trigger, int from,
                           float to, float speed);
  static void UpdateAndAnimate(Label* text, Animator* animator, const std::string& trigger, float value,
                               int& lastShown);

  // The stage.
  void UpdateCameraValues();
  void ConfigureDistanceFromCamera(Node* model);
  Routine LoadCharacterModel(std::string characterID, std::string skinID, int colorIndex);
  Routine LoadDummyModel();
  void OnCharacterModelLoaded(Node* model, const std::string& skinID);
  void PlaceModels();
  void PlayCardSkill(const SkillFrame* card);
  void SetAnimatingCharacter(bool isAnimating);
  void OnPlayerCharacterAnimationStateEnter(CharacterAnimType type);
  void OnPlayerCharacterAnimationStateExit(CharacterAnimType type);
  void PlayFadeEffect();

  // Info panel.
  Handle<Label> nameLabel;
  Handle<Label> descriptionLabel;
  Handle<Label> reverseNameLabel;
  Handle<Label> reverseIPLabel;
  Handle<Label> levelLabel;
  Handle<Label> levelNumberLabel;
  Handle<Label> lockedLabel;
  Handle<Image> lockedIcon;
  Handle<Node> levelMaxLabel;
  Handle<AdvancedProgressBar> powerMeter;
  Handle<AdvancedProgressBar> healthMeter;
  Handle<AdvancedProgressBar> difficultyMeter;
  Handle<Label> powerValueText;
  Handle<Label> powerDescriptionText;
  Handle<Label> healthValueText;
  Handle<Label> healthDescriptionText;
  Handle<Label> difficultyDescriptionText;
  Handle<Image> affinityImage;
  Handle<Label> affinitySkillLabel;
  std::vector<AffinityWidget> affinityWidgets;
  Handle<DropGemDisplay> dropGemsContainer;
  Handle<Animator> infoFrameAnimator;
  Handle<Node> FlipClickArea;
  std::vector<Handle<Node>> tooltipContainers;
  Handle<Node> costume_icon_group;
  Handle<Node> LevelUpGlow;
  std::string characterSkinLockPrefab;

  // Stage.
  Handle<Node> characterAnchor;
  bool fitSizeByHeight = false;
  bool fitSizeByWidth = false;
  Handle<Node> CinematicBlocker;
  Handle<Node> LevelUpClosingEffectPrefab;
  Vec3 superBackgroundOffset{0};
  float fitFovAdjust = 1.5f;
  float characterDistanceFromCamera = 5;
  Vec3 modelCameraPosition{0, 0.85f, 0};
  Vec3 modelCameraRotation{-3, 0, 0};
  float modelCameraFieldOfView = 40;
  Rect modelCameraRect{0, 0.37f, 1, 1};

  // Skills and progress.
  std::vector<Handle<SkillFrame>> activeSkillFrames;
  std::vector<Handle<SkillFrame>> inventorySkillFrames;
  Handle<SkillFrame> peekSkillFrame;
  Handle<SkillFrame> supportSkillFrame;
  Handle<SkillFrame> superSkillFrame;
  Handle<BadgeComponent> inventorySkillsBadge;
  Handle<Animator> SkillFrameAnimator;
  std::vector<Handle<ThreeStepParticleMove>> upgradeEffectPrefabs;
  std::vector<Handle<ThreeStepParticleMove>> peekUpgradeEffectPrefabs;
  Handle<Node> upgradeEffectEndPos;
  Handle<AdvancedProgressBar> characterProgressBar;
  Handle<ParticleSystem> characterProgressBarEffectPrefab;
  Handle<Label> currentFragmentsLabel;
  Handle<Label> BlankFragmentsAmountLabel;
  Vec2 characterFragmentAnimationTimeRange{1, 3};
  float characterFragmentAnimationAcceleration = 1;

  // Skins and colours.
  std::vector<Handle<TarvoButton>> skinCycleButtons;
  Handle<Node> colorScrollContents;
  Handle<CharacterColorSelector> colorScrollItemTemplate;
  Handle<Animator> mainLayoutAnimator;
  Handle<TarvoButton> applySkinChangesButton;
  Handle<Label> applySkinChangesLabel;
  std::shared_ptr<Sprite> applySkinChangesButtonSprite;
  std::shared_ptr<Sprite> purchaseSkinButtonSprite;

  // Run-time state.
  std::shared_ptr<LoadoutCharacter> loadedCharacter;
  std::shared_ptr<CharacterDefinition> configuredCharacterDef;
  int selectedSkinIndex = 0;
  std::string selectedSkin;
  std::string loadedSkin;
  int selectedColorIndex = 0;
  std::string savedSkinSelection = UNASSIGNED_SKIN_KEY;
  int savedColorSelection = -1;
  std::vector<std::string> lockedSkins;
  std::map<std::string, std::vector<int>> lockedColors;
  std::vector<std::string> unlockedInventorySkillIds;
  std::map<int, Handle<CharacterColorSelector>> colorSelectors;
  Handle<CharacterSkinLock> characterSkinLock;
  Handle<Node> loadedCharacterModel;
  Handle<Node> loadedDummyModel;
  Handle<BattleCharacterController> loadedCharacterController;
  Handle<BattleCharacterController> loadedDummyController;
  Handle<Component> loadedDummyAnimStateEventController;
  Handle<Camera> descCamera;
  Handle<Camera> descModelCamera;
  float configuredDistanceFromCamera = 1;
  bool loadingCharacter = false;
  bool isMaxLevel = false;
  bool isClosing = false;
  bool animatingCharacter = false;
  bool initializing = false;
  bool Initialized = false;
  bool arenaWasShown = true;
  /// The backend's word on the records came while the screen was busy: it is shown once the screen rests.
  bool recordsChanged = false;
  std::optional<tarvocore::ItemBasicPricing> SkinOrColorPurchasingInfo;
  bool purchasingColor = false;
  int BlankFragmentsToUse = 0;
  float displayedCharacterFragments = 0;
  std::deque<float> animateToFragmentsQueue;
  int currentCharacterFragmentsNeeded = 0;
  float fragmentAnimVelocity = 0;
  RoutineHandle fragmentAnimation;
  tarvocore::GemColorCode affinityColor = tarvocore::GemColorCode::N;
  /// Counts the model loads, so that a late answer for an older one is dropped.
  int modelRequest = 0;
  friend class PendingModel;
  /// Loads asked for and not yet ended, including those that wait for their turn.
  int modelRequestsPending = 0;
};

}  // namespace tarvo
