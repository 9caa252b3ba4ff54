/*
 * Shows one character in detail and keeps the screen in step with the player's record. Init builds
 * a camera for the models, waits for the skin lock screen, subscribes to record and shop events,
 * then calls Configure, which fills the panel and starts a model load if needed. Later record
 * changes just raise a flag, and OnUpdate configures again once Busy is false. Texts are
 * translated with the screen as parameter provider, so the fields that GetParameterValue reads
 * must be set first. InitiateExit leads to SendValuesThenExit, and Unload reverses what Init set
 * up.
 */
#include "game/characters/description/description_screen.h"

#include <cmath>

#include "base/strings.h"
#include "engine/anim/animator.h"
#include "engine/assets/resources.h"
#include "engine/particles/particle_system.h"
#include "engine/render/camera.h"
#include "engine/scene/scene.h"
#include "engine/text/label.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "game/backend/badges/badge_manager.h"
#include "game/backend/badges/badge_options.h"
#include "game/backend/game_data.h"
#include "game/backend/player/play_fab_user_data.h"
#include "game/battle/character/battle_character_controller.h"
#include "game/battle/definitions/affinity_definition.h"
#include "game/battle/director/battle_manager.h"
#include "game/battle/effects/three_step_particle_move.h"
#include "game/battle/widgets/badge_component.h"
#include "game/battle/widgets/drop_gem_display.h"
#include "game/battle/widgets/skill_frame.h"
#include "game/characters/description/loadout_link.h"
#include "game/characters/team_shop.h"
#include "game/characters/widgets/character_color_selector.h"
#include "game/characters/widgets/character_skin_lock.h"
#include "game/content/packages/asset_bundle_manager.h"
#include "game/shell/controls/advanced_progress_bar.h"
#include "game/shell/controls/tarvo_button.h"
#include "game/shell/guidance/tutorial_state.h"
#include "game/shell/screens/scene_loader.h"
#include "game/shell/screens/ui_manager.h"

namespace tarvo {
namespace {

const RegisterComponent<DescriptionScreen> REGISTRATION("DescriptionScreen");

// The term for a character's text is this prefix, the ID in capitals and the extension: "abc"
// gives IDS_TARVO_D01_GP_CHARACTER_DESC_ABC_BIO.
constexpr const char* DESCRIPTION_LOCALIZATION_PREFIX = "IDS_TARVO_D01_GP_CHARACTER_DESC_";
constexpr const char* DESCRITPION_LOCALIZATION_EXTENSION = "_BIO";
constexpr const char* FLIP_TRIGGER = "Flip";
constexpr const char* FLIP_STATE = "Flipped";
constexpr const char* READY_STATE = "IsReady";
constexpr int METER_STEPS = 5;

/// A meter's text by its step: the term with the step's number, or none outside 1 to 5.
std::string ByStep(std::string_view prefix, int step) {
  return step >= 1 && step <= METER_STEPS ? fmt::format("{}{}", prefix, step) : "";
}

// Switches the component's whole node, not just the component. A null part is skipped, so optional
// fields can be passed without a test.
void Show(Component* part, bool shown) {
  if (part) part->GetNode().SetActive(shown);
}

void Show(Node* node, bool shown) {
  if (node) node->SetActive(shown);
}

/// Whether the backdrop scene under the menus is shown now: the home screen draws its own.
bool IsArenaShown() {
  for (const Node* root : Scene::Roots()) {
    if (root->Name() == SceneLoader::ActiveSceneName()) return root->IsActiveSelf();
  }
  return false;
}

}  // namespace

void DescriptionScreen::AffinityWidget::Describe(Fields& fields) {
  fields.Required("affinitySkillFrame", affinitySkillFrame);
  fields.Optional("affinitySkillFrameIcon", affinitySkillFrameIcon);
}

// Pointers that the methods below use untested, such as nameLabel and powerMeter, are Required. A
// field moved to Optional needs a null test wherever it is used.
void DescriptionScreen::Describe(Fields& fields) {
  TarvoScreen::Describe(fields);
  fields.Required("nameLabel", nameLabel);
  fields.Required("descriptionLabel", descriptionLabel);
  fields.Optional("reverseNameLabel", reverseNameLabel);
  fields.Optional("reverseIPLabel", reverseIPLabel);
  fields.Required("levelLabel", levelLabel);
  fields.Required("levelNumberLabel", levelNumberLabel);
  fields.Required("lockedLabel", lockedLabel);
  fields.Required("lockedIcon", lockedIcon);
  fields.Required("levelMaxLabel", levelMaxLabel);
  fields.Required("powerMeter", powerMeter);
  fields.Required("healthMeter", healthMeter);
  fields.Required("difficultyMeter", difficultyMeter);
  fields.Optional("powerValueText", powerValueText);
  fields.Optional("powerDescriptionText", powerDescriptionText);
  fields.Optional("healthValueText", healthValueText);
  fields.Optional("healthDescriptionText", healthDescriptionText);
  fields.Optional("difficultyDescriptionText", difficultyDescriptionText);
  fields.Optional("affinityImage", affinityImage);
  fields.Optional("affinitySkillLabel", affinitySkillLabel);
  fields.Optional("affinityWidgets", affinityWidgets);
  fields.Optional("dropGemsContainer", dropGemsContainer);
  fields.Required("infoFrameAnimator", infoFrameAnimator);
  fields.Optional("FlipClickArea", FlipClickArea);
  fields.Optional("tooltipContainers", tooltipContainers);
  fields.Optional("costume_icon_group", costume_icon_group);
  fields.Optional("LevelUpGlow", LevelUpGlow);
  fields.Required("characterSkinLockPrefab", characterSkinLockPrefab);

  fields.Required("characterAnchor", characterAnchor);
  fields.Optional("fitSizeByHeight", fitSizeByHeight);
  fields.Optional("fitSizeByWidth", fitSizeByWidth);
  fields.Optional("CinematicBlocker", CinematicBlocker);
  fields.Optional("LevelUpClosingEffectPrefab", LevelUpClosingEffectPrefab);
  fields.Optional("superBackgroundOffset", superBackgroundOffset);
  fields.Optional("fitFovAdjust", fitFovAdjust);
  fields.Optional("characterDistanceFromCamera", characterDistanceFromCamera);
  fields.Optional("modelCameraPosition", modelCameraPosition);
  fields.Optional("modelCameraRotation", modelCameraRotation);
  fields.Optional("modelCameraFieldOfView", modelCameraFieldOfView);
  fields.Optional("modelCameraRect", modelCameraRect);

  fields.Optional("activeSkillFrames", activeSkillFrames);
  fields.Optional("inventorySkillFrames", inventorySkillFrames);
  fields.Required("peekSkillFrame", peekSkillFrame);
  fields.Required("supportSkillFrame", supportSkillFrame);
  fields.Required("superSkillFrame", superSkillFrame);
  fields.Optional("inventorySkillsBadge", inventorySkillsBadge);
  fields.Required("SkillFrameAnimator", SkillFrameAnimator);
  fields.Optional("upgradeEffectPrefabs", upgradeEffectPrefabs);
  fields.Optional("peekUpgradeEffectPrefabs", peekUpgradeEffectPrefabs);
  fields.Optional("upgradeEffectEndPos", upgradeEffectEndPos);
  fields.Optional("characterProgressBar", characterProgressBar);
  fields.Optional("characterProgressBarEffectPrefab", characterProgressBarEffectPrefab);
  fields.Optional("currentFragmentsLabel", currentFragmentsLabel);
  fields.Optional("BlankFragmentsAmountLabel", BlankFragmentsAmountLabel);
  fields.Optional("characterFragmentAnimationTimeRange", characterFragmentAnimationTimeRange);
  fields.Optional("characterFragmentAnimationAcceleration", characterFragmentAnimationAcceleration);

  fields.Optional("skinCycleButtons", skinCycleButtons);
  fields.Required("colorScrollContents", colorScrollContents);
  fields.Required("colorScrollItemTemplate", colorScrollItemTemplate);
  fields.Optional("mainLayoutAnimator", mainLayoutAnimator);
  fields.Required("applySkinChangesButton", applySkinChangesButton);
  fields.Optional("applySkinChangesLabel", applySkinChangesLabel);
  fields.Optional("applySkinChangesButtonSprite", applySkinChangesButtonSprite);
  fields.Optional("purchaseSkinButtonSprite", purchaseSkinButtonSprite);

  fields.Handler("InitiateExit", &DescriptionScreen::InitiateExit);
  fields.Handler("OnStoreClick", &DescriptionScreen::OnStoreClick);
  fields.Handler("OnInfoFrameClick", &DescriptionScreen::OnInfoFrameClick);
  fields.Handler("Exposed_ShowTooltipByIndex", &DescriptionScreen::Exposed_ShowTooltipByIndex);
  fields.Handler("EnableInteractability", &DescriptionScreen::EnableInteractability);
  fields.Handler("NextSkin", &DescriptionScreen::NextSkin);
  fields.Handler("PrevSkin", &DescriptionScreen::PrevSkin);
  // This is the one handler whose registered name differs from the name of its method.
  fields.Handler("ChangeSelectedColor", &DescriptionScreen::Exposed_ChangeSelectedColor);
  fields.Handler("Exposed_OnApplyButtonClick", &DescriptionScreen::Exposed_OnApplyButtonClick);
  fields.Handler("Exposed_CloseCostumes", &DescriptionScreen::Exposed_CloseCostumes);
  fields.Handler("Exposed_ToggleInventory", &DescriptionScreen::Exposed_ToggleInventory);
  fields.Handler("Exposed_TogglePeekSkill", &DescriptionScreen::Exposed_TogglePeekSkill);
  fields.Handler("Exposed_ShowPeekSkill", &DescriptionScreen::Exposed_ShowPeekSkill);
  fields.Handler("Exposed_PeekInventorySkill", &DescriptionScreen::Exposed_PeekInventorySkill);
  fields.Handler("Exposed_AssignPeekSkillToSlot", &DescriptionScreen::Exposed_AssignPeekSkillToSlot);
  fields.Handler("Exposed_PlaySkill", &DescriptionScreen::Exposed_PlaySkill);
  fields.Handler("Exposed_PlayInventorySkill", &DescriptionScreen::Exposed_PlayInventorySkill);
  fields.Handler("Exposed_PlayPeekSkill", &DescriptionScreen::Exposed_PlayPeekSkill);
  fields.Handler("Exposed_PlaySupport", &DescriptionScreen::Exposed_PlaySupport);
  fields.Handler("Exposed_PlaySuper", &DescriptionScreen::Exposed_PlaySuper);
}

Routine DescriptionScreen::Init(ScreenOptions options) {
  // Keeps Busy true until Init is nearly done, so that the player cannot leave and OnUpdate does
  // not configure a half-built screen.
  initializing = true;
  std::shared_ptr<LoadoutCharacter> character;
  std::string skin;
  int color = 0;
  // Options are read when exactly three are given. With any other count the character stays null,
  // and Configure stops before it fills the panel.
  if (options.Count() == 3) {
    // A character given by value is copied into a new object, while one given by shared pointer
    // stays shared with the opener.
    if (const auto* given = options.Find<LoadoutCharacter>(0))
      character = std::make_shared<LoadoutCharacter>(*given);
    if (const auto* given = options.Find<std::shared_ptr<LoadoutCharacter>>(0)) character = *given;
    if (const auto* given = options.Find<std::string>(1)) skin = *given;
    if (const auto* given = options.Find<int>(2)) color = *given;
  }
  // Unload sets this to run its cleanup a single time, so it has to be reset for a new opening.
  isClosing = false;
  Initialized = false;
  Show(CinematicBlocker, false);
  Show(LevelUpGlow, false);
  Show(costume_icon_group, false);

  descCamera = ScreenCanvas() ? ScreenCanvas()->GetCamera() : nullptr;
  if (descCamera) {
    Node& modelCameraNode = descCamera->GetNode().CreateChild("DescCamera Models");
    Camera& modelCamera = modelCameraNode.Add<Camera>();
    // Clears depth but not colour, so the models are drawn over what is already on the screen. The
    // near and far planes are those of the canvas camera.
    modelCamera.ClearFlags = CameraClearFlags::Depth;
    modelCamera.NearPlane = descCamera->NearPlane;
    modelCamera.FarPlane = descCamera->FarPlane;
    descModelCamera = modelCamera;
  }
  UpdateCameraValues();
  UpdateBlankFragments();
  // Starts with no choice saved. SendValuesThenExit hands this pair to onExit.
  savedSkinSelection = UNASSIGNED_SKIN_KEY;
  savedColorSelection = -1;

  characterSkinLock = nullptr;
  // Captures a handle instead of a bare pointer, since this screen may be gone when the lock
  // screen arrives. In that case, or if another type of screen arrives, the new screen is closed
  // again.
  const auto keepLock = [self = Handle<DescriptionScreen>(this)](TarvoScreen& screen) {
    auto* lock = dynamic_cast<CharacterSkinLock*>(&screen);
    if (!self || !lock) return screen.Exit();
    self->characterSkinLock = *lock;
    // Stays hidden until the end of Init, when the character is in place.
    lock->SetShown(false);
    lock->OnCostumesClicked.Subscribe(self.Get(), [screen = self] {
      if (screen) screen->ToggleShowSkinUI(false);
    });
  };
  UIManager::instance()->ShowScreen(characterSkinLockPrefab, {}, keepLock);
  co_await Until([this] { return characterSkinLock.Get() != nullptr; });

  // Has to be read before the next line hides the arena, because Unload restores this state.
  arenaWasShown = IsArenaShown();
  SceneLoader::SetArenaActive(false);
  DescriptionLoadoutLink::HideWidget();
  const auto director = BattleManager::instance();
  director->RegisterCharacterDirectionalLight();
  if (descCamera)
    director->InitializeSuperBackground(descCamera->GetNode().Position() + superBackgroundOffset);

  // Just notes the change. OnUpdate does the work when the screen is idle, so several changes in a
  // row lead to a single Configure.
  PlayFabUserData::instance()->onPlayerCharactersChanged.Subscribe(this, [this] { recordsChanged = true; });
  const auto shop = TeamShop::instance();
  shop->OnPurchaseSucessful.Subscribe(this, &DescriptionScreen::OnSkinOrColorPurchaseSuccess);
  shop->OnPurchaseFailed.Subscribe(this, &DescriptionScreen::OnSkinOrColorPurchaseFailed);

  if (characterProgressBar && characterProgressBarEffectPrefab) {
    // The prefab is set before FillEffects is read, because the end point of the upgrade effect is
    // taken from the first of those effects.
    characterProgressBar->SetEffectPrefab(characterProgressBarEffectPrefab);
    const auto& effects = characterProgressBar->FillEffects();
    if (!effects.empty() && effects.front() && upgradeEffectEndPos)
      upgradeEffectEndPos->SetPosition(effects.front()->GetNode().Position());
  }
  Configure(character, skin, color, false);

  infoFrameAnimator->SetBool(READY_STATE, true);
  SkillFrameAnimator->SetBool(READY_STATE, true);
  Show(costume_icon_group, true);
  co_await StartRoutine(LoadDummyModel());

  if (const auto* record = Record()) {
    BadgeOptions::SetCharacterAsSeen(record->CharacterDatabaseID);
    // Marks at most the first two cached skills as seen, or fewer if the record has fewer.
    for (std::size_t i = 0; i < 2 && i < record->CachedSkillIds.size(); ++i)
      BadgeOptions::SetCharacterSkillAsSeen(record->CachedSkillIds[i]);
  }
  initializing = false;
  if (characterSkinLock) characterSkinLock->SetShown(true);
}

void DescriptionScreen::OnStart() {
  // Set before the call below and tested by EnableInteractability, which does nothing until the
  // screen has started.
  Initialized = true;
  SetInteractable(!loadingCharacter);
  TarvoScreen::OnStart();
}

// The lock is a screen of its own, so it has to be switched along with this one.
void DescriptionScreen::SetInteractable(bool isActive) {
  TarvoScreen::SetInteractable(isActive);
  if (characterSkinLock) characterSkinLock->SetInteractable(isActive);
}

void DescriptionScreen::EnableInteractability() {
  if (!loadingCharacter && Initialized) SetInteractable(true);
}

void DescriptionScreen::OnUpdate() {
  PlaceModels();
  // While the screen is busy the flag stays up, so the change is not lost. It is cleared before
  // Configure, so that a change reported during that call is picked up at a later update.
  if (recordsChanged && !Busy() && !isClosing) {
    recordsChanged = false;
    Configure(loadedCharacter, selectedSkin, selectedColorIndex, false);
  }
  const bool blocked = CinematicBlocker && CinematicBlocker->IsActiveSelf();
  // Set anew at each update, so a value that another caller passes to SetInteractable lasts until
  // the next one at most.
  SetInteractable(!loadingCharacter && !blocked);
}

// Prefers the player's own record to the one that came with the character, and may return null.
// The callers ask again each time instead of keeping the pointer, so they see the current record
// after a change.
tarvocore::PlayerCharacter* DescriptionScreen::Record() const {
  if (!loadedCharacter || !loadedCharacter->databaseCharacter) return nullptr;
  auto* own = PlayFabUserData::instance()->GetPlayerCharacter(loadedCharacter->databaseCharacter->ID);
  return own ? own : loadedCharacter->playerCharacter.get();
}

const tarvocore::CharacterDatabaseElement* DescriptionScreen::Definition() const {
  return loadedCharacter ? loadedCharacter->databaseCharacter : nullptr;
}

std::string DescriptionScreen::CharacterId() const {
  const auto* definition = Definition();
  return definition ? definition->ID : "";
}

// A record at level 0, or no record at all, is shown as level 1.
int DescriptionScreen::ShownLevel() const {
  const auto* record = Record();
  return record ? std::max(record->CharacterLevel, 1) : 1;
}

// Refills the whole screen for a character and look. OnUpdate calls it again with the current
// selection, so it must bear being repeated for the same character. The arguments are taken by
// value because that caller passes the screen's own fields, which this method replaces.
void DescriptionScreen::Configure(std::shared_ptr<LoadoutCharacter> character, std::string skinId,
                                  int colorIndex, bool animate) {
  // Comes first, so that no running fragment animation goes on into the new contents.
  StopAnimatingCharacterFragments();
  loadedCharacter = std::move(character);
  UpdateBlankFragments();
  const auto* definition = Definition();
  // With no definition or record, the labels keep their earlier contents.
  if (!definition || !Record()) return;
  auto& record = *Record();

  const auto& levels = GameData::Levels();
  const auto* step = levels.GetCharacterLevelDefinition(record);
  currentCharacterFragmentsNeeded = step ? step->FragmentsNeeded : 0;
  // The model check and the load below read selectedSkin, so the skins and colours are configured
  // first.
  ConfigureSkinsAndColors(skinId, colorIndex);
  // The same look on stage stays, and the screen does not wait for a load that would end at once.
  const bool isOnStage = loadedCharacterController && loadedSkin == selectedSkin && !loadingCharacter &&
                         modelRequestsPending == 0;
  // The load is not awaited: the rest of the panel is filled while the model is still on its way.
  if (!isOnStage) StartRoutine(LoadCharacterModel(definition->ID, selectedSkin, colorIndex));
  // ConfigureInfoPanel reads this to choose the labels, so it has to be set before that call.
  isMaxLevel = levels.IsMaxCharacterLevel(record);
  ConfigureInfoPanel(*definition, record);
  UpdateCharacterFragments(static_cast<float>(record.CharacterFragments));
  if (dropGemsContainer) dropGemsContainer->SetDropGemDisplay(definition->DropPattern);
  ConfigureSkillCards(*definition, record, animate);

  // The number of steps is set before the step itself. The descriptions below read the step back
  // from the meter, so text and meter agree even if the meter adjusts the value.
  powerMeter->SetSteps(METER_STEPS);
  powerMeter->SetStep(definition->PowerMeter);
  healthMeter->SetSteps(METER_STEPS);
  healthMeter->SetStep(definition->HealthMeter);
  difficultyMeter->SetSteps(METER_STEPS);
  difficultyMeter->SetStep(definition->DifficultyMeter);
  const auto translate = [this](Label* label, const std::string& term) {
    if (label) label->SetText(UIManager::TranslateTerm(term, this));
  };
  translate(powerValueText, "IDS_TARVO_D01_UI_CHARACTER_INFO_POWER_VALUE");
  translate(powerDescriptionText, ByStep("IDS_TARVO_D01_UI_CHARACTER_INFO_POWER_DESC_", powerMeter->Step()));
  translate(healthValueText, "IDS_TARVO_D01_UI_CHARACTER_INFO_HEALTH_VALUE");
  translate(healthDescriptionText,
            ByStep("IDS_TARVO_D01_UI_CHARACTER_INFO_HEALTH_DESC_", healthMeter->Step()));
  translate(difficultyDescriptionText,
            ByStep("IDS_TARVO_D01_UI_CHARACTER_INFO_DIFFICULTY_DESC_", difficultyMeter->Step()));
  // Must precede the next translation: it sets affinityColor, from which GetParameterValue answers
  // COLOR and COLOR_FEM.
  ConfigureAffinity(*definition);
  translate(affinitySkillLabel, "IDS_TARVO_D01_UI_CHARACTER_INFO_AFFINITY_MESSAGE");
}

void DescriptionScreen::ConfigureInfoPanel(const tarvocore::CharacterDatabaseElement& definition,
                                           const tarvocore::PlayerCharacter& record) {
  nameLabel->SetText(UIManager::TranslateTerm(definition.Name));
  if (reverseNameLabel) reverseNameLabel->SetText(nameLabel->Text());
  descriptionLabel->SetText(UIManager::TranslateTerm(
      DESCRIPTION_LOCALIZATION_PREFIX + ToUpper(definition.ID) + DESCRITPION_LOCALIZATION_EXTENSION));
  if (reverseIPLabel) reverseIPLabel->SetText(UIManager::TranslateTerm(definition.IP_ID));

  // A locked character shows the lock icon and label in place of the level, progress bar and
  // fragment count. The maximum label needs both an unlocked character and the top level.
  const bool unlocked = record.Unlocked();
  Show(levelLabel, unlocked);
  Show(levelNumberLabel, unlocked);
  Show(lockedLabel, !unlocked);
  Show(lockedIcon, !unlocked);
  Show(levelMaxLabel, unlocked && isMaxLevel);
  Show(characterProgressBar, unlocked);
  Show(currentFragmentsLabel, unlocked);
  if (unlocked) levelNumberLabel->SetText(std::to_string(isMaxLevel ? record.CharacterLevel : ShownLevel()));
}

void DescriptionScreen::ConfigureAffinity(const tarvocore::CharacterDatabaseElement& definition) {
  affinityColor = definition.GetPrimaryAffinity();
  const auto icon = AffinityDefinition::Instance()->GetAffinityIcon(affinityColor);
  // The colour N or a missing icon hides the images instead of leaving an old sprite on them.
  const bool shown = icon && affinityColor != tarvocore::GemColorCode::N;
  // Only as many widgets as the layout has: a character may have more affinity skills than that.
  for (std::size_t i = 0; i < definition.AffinitySkills.size(); ++i) {
    // With three skills and two widgets, the third pass finds no widget and just sets
    // affinityImage once more, to the same icon.
    for (Image* image :
         {affinityImage.Get(),
          i < affinityWidgets.size() ? affinityWidgets[i].affinitySkillFrameIcon.Get() : nullptr}) {
      if (!image) continue;
      image->GetNode().SetActive(shown);
      if (shown) image->SetSprite(icon);
    }
  }
}

std::optional<std::string> DescriptionScreen::LevelValue(const std::vector<int>& table) const {
  const auto* record = Record();
  if (!record || !Definition()) return "";
  // Level 3 reads entry 2, and level 0 is raised to entry 0. An entry of 1250 with a unit of 10
  // gives "125"; a level beyond the table gives "0".
  const int index = std::max(0, record->CharacterLevel - 1);
  return std::to_string(index < std::ssize(table) ? table[index] / GameData::Gameplay().HealthUnit() : 0);
}

// Two kinds of missing answer are kept apart: an empty string blanks a known parameter while there
// is no character, and nullopt means that there is no answer here, as for an unknown name or a
// price without purchasing info.
std::optional<std::string> DescriptionScreen::GetParameterValue(const std::string& parameter) {
  if (parameter == "BLANKFRAGMENTS") return std::to_string(BlankFragmentsToUse);
  if (parameter == "PRICE") {
    if (!SkinOrColorPurchasingInfo) return std::nullopt;
    return fmt::format("{}", SkinOrColorPurchasingInfo->Price);
  }
  if (parameter == "COLOR" || parameter == "COLOR_FEM") {
    return tarvocore::GemColorCodeExtension::GetColorName(
        affinityColor, parameter == "COLOR_FEM",
        [](const std::string& term) { return UIManager::TranslateTerm(term); });
  }
  const auto* definition = Definition();
  if (parameter == "HEALTH") return definition ? LevelValue(definition->HP) : "";
  if (parameter == "LIGHT_ATTACK") return definition ? LevelValue(definition->LightAttackDMG) : "";
  if (parameter == "MED_ATTACK") return definition ? LevelValue(definition->MediumAttackDMG) : "";
  if (parameter == "HEAVY_ATTACK") return definition ? LevelValue(definition->HeavyAttackDMG) : "";
  return std::nullopt;
}

// OnUpdate puts off its refresh and InitiateExit refuses to leave while this is true. It covers
// the setup, a running character animation, a model load and a purchase in progress.
bool DescriptionScreen::Busy() const {
  // A model that failed to load counts as loaded: the player must still be able to leave.
  const bool modelMissing = loadingCharacter || modelRequestsPending > 0;
  return initializing || AnimatingCharacter() || modelMissing || TeamShop::instance()->Busy();
}

void DescriptionScreen::OnInfoFrameClick() {
  // The old state is read before it is changed. From the front, flipped is false: the state
  // becomes true and the click area appears; the next click reverses both.
  const bool flipped = infoFrameAnimator->GetBool(FLIP_STATE);
  infoFrameAnimator->SetTrigger(FLIP_TRIGGER);
  infoFrameAnimator->SetBool(FLIP_STATE, !flipped);
  Show(FlipClickArea, !flipped);
}

void DescriptionScreen::Exposed_ShowTooltipByIndex(int index) {
  if (index < 0 || index >= std::ssize(tooltipContainers)) return;
  // One tooltip at a time: while one is open, a request for another is ignored.
  for (const auto& container : tooltipContainers) {
    if (container && container->IsActiveSelf()) return;
  }
  Show(tooltipContainers[index], true);
}

// Takes the colour from the character's super skill; white stands in when there is none.
Color DescriptionScreen::GetCharacterColor(const tarvocore::CharacterDatabaseElement& definition) const {
  const auto* super = definition.GetSkill(definition.Super);
  return super ? AffinityDefinition::Instance()->AffinityColors().GetByColorCode(super->Color)
               : Color::White();
}

void DescriptionScreen::InitiateExit() {
  // The request is dropped, not queued, so the player has to ask again once the screen is idle.
  if (Busy() || (CinematicBlocker && CinematicBlocker->IsActiveSelf())) return;
  if (!CanApplyChanges()) return SendValuesThenExit();
  // The popup's callbacks may run after this screen is gone, so they hold a handle and test it.
  const auto self = Handle<DescriptionScreen>(this);
  UIManager::instance()->ShowYesNoPopup(
      "", "IDS_TARVO_D01_UI_SYSTEM_POPUP_DESC_REVERTCHANGES", "IDS_TARVO_D01_UI_SYSTEMS_BTN_YES",
      [self] {
        if (!self) return;
        // Saving has to come before the exit, which passes the saved skin and colour to onExit.
        // The other button leaves out this step.
        self->SaveChanges(false);
        self->SendValuesThenExit();
      },
      "IDS_TARVO_D01_UI_SYSTEMS_BTN_NO",
      [self] {
        if (self) self->SendValuesThenExit();
      });
}

void DescriptionScreen::SendValuesThenExit() {
  if (const auto* record = Record()) {
    const auto* step = GameData::Levels().GetCharacterLevelDefinition(*record);
    const bool canLevel = step && PlayFabUserData::instance()->SoftCurrency() >= step->SoftCurrencyNeeded &&
                          record->CharacterFragments >= step->FragmentsNeeded;
    // A character at level 4 with enough currency and fragments gives 4. An unlocked one that
    // lacks either gives 0, and a locked one that lacks either gives -1.
    const int value = canLevel ? record->CharacterLevel : record->Unlocked() ? 0 : -1;
    BadgeManager::instance()->MarkeBadgeAsViewed(BadgeTypes::Character, value, {},
                                                 {record->CharacterDatabaseID});
  }
  // Calls a copy, because the function that OnStoreClick installs assigns to onExit while it runs
  // and would otherwise destroy itself.
  if (const auto exit = onExit) exit(savedSkinSelection, savedColorSelection);
  // Being a separate screen, the lock does not close with this one and has to be told.
  if (characterSkinLock) characterSkinLock->Exit();
  Exit();
}

void DescriptionScreen::OnStoreClick() {
  if (!TutorialState::instance()->HasCompletedMainTutorial()) return;
  // Added to what the opener listens for, and gone once an exit has run it.
  auto previous = std::make_shared<std::function<void(const std::string&, int)>>(onExit);
  onExit = [this, previous](const std::string& skin, int color) {
    // The opener's callback is put back before it is called, so a later exit does not open the
    // shop again.
    const auto restored = *previous;
    onExit = restored;
    if (restored) restored(skin, color);
    TeamShop::instance()->OpenShop(0);
  };
  InitiateExit();
}

bool DescriptionScreen::IsCharacterInLoadoutThatApplies() const {
  return DescriptionLoadoutLink::IsInLoadoutThatApplies(CharacterId());
}

void DescriptionScreen::Unload() {
  // The cleanup below runs on the first call; a repeated one goes straight to the base class.
  if (std::exchange(isClosing, true)) return TarvoScreen::Unload();
  if (const auto shop = TeamShop::instance()) {
    shop->OnPurchaseSucessful.Unsubscribe(this);
    shop->OnPurchaseFailed.Unsubscribe(this);
  }
  if (const auto player = PlayFabUserData::instance()) player->onPlayerCharactersChanged.Unsubscribe(this);
  if (const auto director = BattleManager::instance()) director->CleanupAllCinematicElements();
  // Back as it was, which the screen beneath chose.
  SceneLoader::SetArenaActive(arenaWasShown);
  // While the shop is open the loadout widget stays hidden.
  if (!TeamShop::instance()->IsShopOpen()) DescriptionLoadoutLink::RestoreWidget();
  configuredCharacterDef = nullptr;

  if (loadedCharacter && Definition()) {
    // Assets of a character in the applying loadout stay loaded, and that loadout is saved
    // instead. This has to happen while loadedCharacter is still set, because CharacterId reads
    // the ID through it.
    if (!IsCharacterInLoadoutThatApplies()) {
      AssetBundleManager::UnloadAssetBundle(CharacterId(), true, false);
      Resources::UnloadUnusedAssets();
    } else {
      DescriptionLoadoutLink::SaveConfiguredLoadout();
    }
  }
  for (Node* node : {loadedCharacterModel.Get(), loadedDummyModel.Get()}) {
    if (node) node->Destroy();
  }
  if (loadedCharacterController) loadedCharacterController->GetNode().Destroy();
  if (loadedDummyController) loadedDummyController->GetNode().Destroy();
  // Init creates a new model camera at each opening, so the old one has to go here.
  if (descModelCamera) descModelCamera->GetNode().Destroy();
  loadedCharacter = nullptr;
  TarvoScreen::Unload();
}

}  // namespace tarvo
