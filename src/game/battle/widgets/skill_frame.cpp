/*
 * Fills a skill card for one character and level, and runs its upgrade. Configure stores the
 * skill, decides whether the player may see it, then fills level, gem grid, icon and effect rows.
 * Texts are translated with the card itself as the source of their parameters: GetParameterValue
 * answers from the row being filled, or else from the skill's tables. A click requests a level-up;
 * the end of its preview, a timeout or the hiding of the card leads to ProcessLevelUp, which
 * configures the card anew.
 */
#include "game/battle/widgets/skill_frame.h"

#include <cmath>

#include "base/enum_names.h"
#include "base/log.h"
#include "base/strings.h"
#include "engine/anim/animator.h"
#include "engine/text/label.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/layout/layout_group.h"
#include "engine/ui/rect_transform.h"
#include "game/backend/game_data.h"
#include "game/backend/player/play_fab_user_data.h"
#include "game/backend/skills/skill_level_up_manager.h"
#include "game/battle/character/character_loader.h"
#include "game/battle/definitions/puzzle_definition.h"
#include "game/battle/widgets/badge_component.h"
#include "game/battle/widgets/character_progress_bar.h"
#include "game/shell/client_constants.h"
#include "game/shell/controls/tarvo_button.h"
#include "game/shell/screens/ui_manager.h"
#include "game/shell/transitions/generic_animation_callback.h"

namespace tarvo {
namespace {

const RegisterComponent<SkillFrame> REGISTRATION("SkillFrame");

using tarvocore::AbilityClass;
using tarvocore::AbilityComponentType;
using enum tarvocore::AbilityComponentType;

constexpr const char* DESCRIPTION_LOCALIZATION_PREFIX = "IDS_TARVO_D01_GP_CHARACTER_DESC_";
constexpr const char* GEMCOUNT1_LOCALIZATIONPARAM = "GEMCOUNT1";
constexpr const char* GEMCOUNT2_LOCALIZATIONPARAM = "GEMCOUNT2";
constexpr const char* IS_UPGRADING_ANIM_PARAM = "IsUpgrading";
// The preview of an upgrade lasts about a second; a card that is hidden or never leaves it applies the new
// level all the same once this has passed.
constexpr float MAX_UPGRADE_PREVIEW_WAIT = 3;
constexpr const char* SHOW_INFO_ANIM_PARAM = "IsInfoShown";
constexpr const char* XP_TERM = "IDS_TARVO_D01_UI_REWARDS_XP";
constexpr float STANDARD_ALPHA = 1.0f;
constexpr const char* VALUE_TERM_PREFIX = "IDS_TARVO_D01_UI_ABILITY_TYPE_VALUE_";
constexpr const char* DESC_TERM_PREFIX = "IDS_TARVO_D01_UI_ABILITY_TYPE_DESC_";

/// The first entry stands in for one that is missing.
template <class T>
std::shared_ptr<T> ByRarity(const std::vector<std::shared_ptr<T>>& table, int rarity) {
  // With four entries, rarity 5 or -1 falls back to entry 0, and so does a null entry. The result
  // is null when the table is empty or its first entry is null.
  if (rarity >= 0 && rarity < std::ssize(table) && table[rarity]) return table[rarity];
  return table.empty() ? nullptr : table.front();
}

bool IsDescribedType(AbilityComponentType type) {
  // Relies on the order of the enum: a type declared after DMGR has no terms, so its amount and
  // description stay empty.
  return type <= DMGR;
}

/// The types whose amount reads differently when it lasts no turns.
bool HasTurnVariant(AbilityComponentType type) {
  return type == DOT || type == HOT || type == DMG_BUFF || type == DEF_BUFF || type == HEAL_BUFF;
}

std::string AmountTerm(AbilityComponentType type, bool withTurns = true) {
  if (!IsDescribedType(type)) return "";
  std::string term = VALUE_TERM_PREFIX + std::string(EnumName(type));
  // DOT without turns gets a term that ends in DOT_NO_TURN, while DMG keeps its plain one.
  if (!withTurns && HasTurnVariant(type)) term += "_NO_TURN";
  return term;
}

std::string DescriptionTerm(AbilityComponentType type) {
  return IsDescribedType(type) ? DESC_TERM_PREFIX + std::string(EnumName(type)) : "";
}

/// What the next level adds to an effect: its main value, and the second one that some types carry.
std::pair<int, int> Gains(const SkillFrame::SkillInfo& current, const SkillFrame::SkillInfo* next) {
  if (!next) return {0, 0};
  const auto gain = [&](std::size_t index) {
    // A value that is missing at either level counts as no gain.
    if (index >= current.values.size() || index >= next->values.size()) return 0;
    // As the card shows them: a rise that the shown number does not take is no gain to tell of.
    const int at = static_cast<int>(index);
    // A shown 12 that becomes 15 gives 3; one that still shows 12 gives 0, and the bonus stays
    // hidden.
    return next->GetDisplay(at) - current.GetDisplay(at);
  };
  switch (current.type) {
    case DMG:
    case HEAL:
    case DIS:
      return {gain(0), 0};
    case DOT:
    case HOT:
    case DMG_BUFF:
    case DEF_BUFF:
    case HEAL_BUFF:
      return {gain(0), gain(1)};
    case DMGR:
      // This type has its second value at index 3, where the types above have it at index 1.
      return {gain(0), gain(3)};
    default:
      return {0, 0};
  }
}

/// The number that follows a prefix in a parameter's name; none when it is not a number.
std::optional<int> NumberAfter(const std::string& name, std::string_view prefix) {
  // For DATAARRAY2 and the prefix DATAARRAY the rest is 2. The prefix may start anywhere in the
  // name, and all that follows it is parsed.
  const auto start = name.find(prefix);
  if (start == std::string::npos) return std::nullopt;
  return ParseInt(std::string_view(name).substr(start + prefix.size()));
}

std::string Number(float value) {
  // Rounds to the nearest whole number, halves away from zero: 2.5 gives 3, and -2.5 gives -3.
  return std::to_string(static_cast<int>(std::lround(value)));
}

}  // namespace

void SkillInfoElements::Describe(Fields& fields) {
  fields.Optional("root", root);
  fields.Optional("icon", icon);
  fields.Optional("amountText", amountText);
  fields.Optional("descText", descText);
  fields.Optional("background", background);
  fields.Optional("onColor", onColor);
  fields.Optional("offColor", offColor);
  fields.Optional("nextLevelBonusBg", nextLevelBonusBg);
  fields.Optional("nextLevelBonusText", nextLevelBonusText);
}

// Each part of a row may be absent. The icon and the texts are not touched, so a row that is
// switched off keeps its last content.
void SkillFrame::SetInfoElementActive(const SkillInfoElements& row, bool state) {
  if (row.root) row.root->SetActive(state);
  if (row.background) row.background->SetColor(state ? row.onColor : row.offColor);
  if (row.nextLevelBonusBg) row.nextLevelBonusBg->SetActive(state);
  if (row.nextLevelBonusText) row.nextLevelBonusText->GetNode().SetActive(state);
}

std::shared_ptr<Sprite> SkillFrame::TypeIcon(AbilityComponentType type) {
  for (const auto& entry : PuzzleDefinition::Instance()->AbilityTypeIcons) {
    if (entry.Type == type) return entry.Sprite;
  }
  return nullptr;
}

void SkillFrame::EnablePowerGemByColor(const std::vector<Handle<Node>>* objects,
                                       tarvocore::GemColorCode color) {
  if (!objects) return Log::Error("DescriptionScreen: The Gem Object Array is not initialized");
  for (int i = 0; i < std::ssize(*objects); ++i) {
    // The colour's number is the index into the list. A number beyond the list switches all the
    // objects off.
    if ((*objects)[i]) (*objects)[i]->SetActive(i == static_cast<int>(color));
  }
}

void SkillFrame::Describe(Fields& fields) {
  // Nothing is required, so one class can serve cards with few parts; in return a handle has to be
  // tested before it is used.
  fields.Optional("iconImage", iconImage);
  fields.Optional("powerGemPreviewGroup", powerGemPreviewGroup);
  fields.Optional("powerGemCellTemplate", powerGemCellTemplate);
  fields.Optional("upgradeButton", upgradeButton);
  fields.Optional("filledGroup", filledGroup);
  fields.Optional("emptyGroup", emptyGroup);
  fields.Optional("levelProgressBar", levelProgressBar);
  fields.Optional("upgradeEffectStartPos", upgradeEffectStartPos);
  fields.Optional("skillInfoElements", skillInfoElements);
  fields.Optional("previewSkillInfoElements", previewSkillInfoElements);
  fields.Optional("upgradeSkillInfoElements", upgradeSkillInfoElements);
  fields.Optional("upgradePreviewAnimator", upgradePreviewAnimator);
  fields.Optional("upgradeArrow", upgradeArrow);
  fields.Optional("upgradeXpGainText", upgradeXpGainText);
  fields.Optional("rarityBackgroundImages", rarityBackgroundImages);
  fields.Optional("powerGemLayoutScale", powerGemLayoutScale);
  fields.Optional("badge", badge);
  fields.Optional("nameLabel", nameLabel);
  fields.Optional("descLabel", descLabel);
  fields.Optional("levelLabel", levelLabel);
  fields.Optional("levelNumber", levelNumber);
  fields.Optional("upgradePrice", upgradePrice);
  fields.Optional("animator", animator);
  fields.Optional("MaxAnimationStatTime", MaxAnimationStatTime);
  fields.Optional("DisabledAlpha", DisabledAlpha);
  fields.Handler("Exposed_OnLevelUpClick", &SkillFrame::Exposed_OnLevelUpClick);
  fields.Handler("Exposed_ShowInfo", &SkillFrame::Exposed_ShowInfo);
  fields.Handler("Exposed_ToggleInfo", &SkillFrame::Exposed_ToggleInfo);
  // Bound straight to ShowUpgrade, so unlike the two handlers above it also works while the
  // character is animating.
  fields.Handler("Exposed_ShowUpgrade", &SkillFrame::ShowUpgrade);
}

void SkillFrame::Configure(const tarvocore::AbilityDatabaseElement& skill, std::string characterId, int level,
                           Look look) {
  if (badge) badge->UpdateBadge({skill.Id});
  IsCharacterAnimating = false;
  // Only the address is kept, so the skill must outlive its time on the card. LoadIcon also
  // compares this address to recognise late answers.
  configuredSkill = &skill;
  relativeSkill = look.RelativeSkill;
  // The id comes by value because ProcessLevelUp passes this same member back in.
  configuredCharacterId = std::move(characterId);
  configuredLevel = level;
  UpdateArray(level);
  // This check also loads PlayerSkill, which the steps below read, so it has to come before them.
  // A hidden skill ends here, with none of its texts or icons loaded.
  if (IsHiddenFromPlayer(look.SkipLock)) return Lock();

  const ParameterScope scope(*this);
  const PuzzleDefinition& looks = *PuzzleDefinition::Instance();
  if (nameLabel) {
    nameLabel->SetText(UIManager::TranslateTerm(skill.DisplayName));
    // Without rarity colouring the label takes the font of rarity 0.
    nameLabel->SetFont(ByRarity(looks.RarityFonts, look.UseRarityLabelColor ? skill.Rarity : 0));
  }
  if (descLabel) {
    descLabel->SetText(UIManager::TranslateTerm(DESCRIPTION_LOCALIZATION_PREFIX + ToUpper(skill.Id), this));
  }
  // Has to run before ShowEffectRows: it sets SkillLevelDef, without which CanUpgrade answers no
  // and the rows would show no upgrade.
  ShowLevel();
  ShowPowerGemGrid();
  if (iconImage) LoadIcon(look.IsMini);
  ShowEffectRows();
  for (const auto& image : rarityBackgroundImages) {
    if (image) image->SetSprite(ByRarity(looks.SkillRarityUIBackgrounds, skill.Rarity));
  }
}

void SkillFrame::Lock() {
  SetFilled(false);
  if (upgradeButton) upgradeButton->GetNode().SetActive(false);
}

void SkillFrame::SetFilled(bool state) {
  if (filledGroup) filledGroup->SetActive(state);
  if (emptyGroup) emptyGroup->SetActive(!state);
}

// Besides its answer this refills PlayerSkill, and clears SkillLevelDef for ShowLevel to set.
// PlayerSkill stays empty for a hidden skill and for a class other than NORMAL.
bool SkillFrame::IsHiddenFromPlayer(bool skipLock) {
  PlayerSkill.reset();
  SkillLevelDef.reset();
  // Other classes are shown without a look at the player's records, and so have no level to show.
  if (configuredSkill->Class != AbilityClass::NORMAL) return false;
  // Without a player there is no record of the skill either.
  const auto player = PlayFabUserData::instance();
  if (!player) return true;
  const auto skills = player->Skills.find(configuredCharacterId);
  const auto record =
      skills == player->Skills.end() ? nullptr : [&]() -> const tarvocore::PlayerCharacterSkill* {
    const auto found = skills->second.find(configuredSkill->Id);
    return found == skills->second.end() ? nullptr : &found->second;
  }();
  if (!record) return true;
  const auto* character = player->GetPlayerCharacter(configuredCharacterId);
  const bool isEquipped = character && std::ranges::count(character->CachedSkillIds, configuredSkill->Id) > 0;
  // A locked skill is still shown when it is equipped or when the caller skips the lock; ShowLevel
  // then hides its level, price and button.
  if (!isEquipped && !record->Unlocked() && !skipLock) return true;
  // This is a copy and does not follow later changes, which is why CanUpgrade looks the record up
  // again.
  PlayerSkill = *record;
  return false;
}

void SkillFrame::ShowLevel() {
  // Having a record is not enough: a locked skill can have one too.
  const bool shown = PlayerSkill && PlayerSkill->Unlocked();
  for (Component* part :
       std::initializer_list<Component*>{levelLabel, levelNumber, upgradePrice, upgradeButton}) {
    if (part) part->GetNode().SetActive(shown);
  }
  if (!PlayerSkill) return;

  SkillLevelDef = GameData::Levels().GetSkillLevelDefinition(*PlayerSkill);
  // Levels count from 0 in here and from 1 on the card, so level 0 reads 1.
  if (levelNumber) levelNumber->SetText(std::to_string(configuredLevel + 1));
  if (upgradePrice) upgradePrice->SetText(std::to_string(SkillLevelDef->SoftCurrencyNeeded));
  if (levelProgressBar) levelProgressBar->Configure(PlayerSkill->SkillDatabaseID, RewardFrameTypeId::skill);
  if (upgradeButton) upgradeButton->SetInteractable(CanUpgrade());
  ListenToUpgradePreview();
  // Only over a card that can be upgraded from here: a locked skill has no upgrade button.
  if (upgradeArrow) upgradeArrow->SetActive(shown && CanUpgrade());
  if (upgradeXpGainText) {
    upgradeXpGainText->SetText(
        fmt::format("{} {}", SkillLevelDef->XPGivenToCharacter, UIManager::TranslateTerm(XP_TERM)));
  }
}

bool SkillFrame::CanUpgrade() const {
  if (!PlayerSkill || !SkillLevelDef) return false;
  // The record as it stands now: an upgrade replaces it.
  const auto* record = PlayFabUserData::instance()->GetPlayerSkill(PlayerSkill->SkillDatabaseID);
  const auto& skill = record ? *record : *PlayerSkill;
  const auto step = GameData::Levels().GetSkillLevelDefinition(skill);
  // Blank fragments make up for missing ones: 30 of the skill's own and 25 blank cover a need of
  // 50. At the top level no number of them helps.
  return skill.SkillFragments + PlayFabUserData::instance()->BlankFragments() >= step.FragmentsNeeded &&
         !GameData::Levels().IsMaxSkillLevel(skill);
}

bool SkillFrame::HasUpgradableSkillConfigured() const {
  return configuredSkill && configuredSkill->Class == AbilityClass::NORMAL;
}

void SkillFrame::ListenToUpgradePreview() {
  // Configure comes through here again and again, but the subscription must be made once, or one
  // preview's end would run ProcessLevelUp several times.
  if (!upgradePreviewAnimator || std::exchange(isListeningToPreview, true)) return;
  auto* notifier = upgradePreviewAnimator->GetNode().Get<GenericAnimationCallback>();
  if (notifier) notifier->onStateExit.Subscribe(this, &SkillFrame::OnUpgradeElementsAnimationExit);
}

void SkillFrame::ShowPowerGemGrid() {
  if (!powerGemPreviewGroup) return;
  const auto& charge = configuredSkill->ChargeData;
  // A grid needs exactly two sides; with any other count there is nothing to draw.
  if (charge.size() != 2) return powerGemPreviewGroup->SetActive(false);

  // The shorter side runs across, whichever comes first: 4 by 2 and 2 by 4 both give two columns
  // and four rows.
  const int narrow = std::min(charge[0], charge[1]);
  const int tall = std::max(charge[0], charge[1]);
  if (auto* grid = powerGemPreviewGroup->Get<Grid>()) {
    grid->Columns = narrow;
    // There is one gap fewer than there are cells. For 2 by 3 cells of 20, gaps of 5 and a total
    // padding of 10 each way, the width is 10 + 40 + 5 = 55 and the height 10 + 60 + 10 = 80.
    const Vec2 size =
        grid->Padding.Total() + Vec2(narrow, tall) * grid->Cell + Vec2(narrow - 1, tall - 1) * grid->Spacing;
    RectOf(*powerGemPreviewGroup).SetSize(size);
  }
  float scale = 1;
  if (const int n = static_cast<int>(powerGemLayoutScale.size()); n > 0) {
    // Each side picks a factor, and a side beyond the table takes the last one. With factors 1,
    // 0.9 and 0.8, a 2 by 4 grid gets 0.8 * 0.9 = 0.72. The index is the side less one, so sides
    // must be at least 1.
    scale = powerGemLayoutScale[std::min(tall, n) - 1] * powerGemLayoutScale[std::min(narrow, n) - 1];
  }
  powerGemPreviewGroup->SetLocalScale({scale, scale, 1});

  // Cells from earlier skills are used again and surplus ones switched off. With 6 wanted and 4 at
  // hand, all 4 are shown, 2 remain, and the loop below adds them from the template, which itself
  // is not counted.
  int wanted = narrow * tall;
  for (Node* cell : powerGemPreviewGroup->Children()) {
    if (cell == powerGemCellTemplate.Get()) continue;
    cell->SetActive(wanted-- > 0);
  }
  for (; wanted > 0 && powerGemCellTemplate; --wanted) {
    Instantiate(*powerGemCellTemplate, powerGemPreviewGroup).SetActive(true);
  }
}

void SkillFrame::LoadIcon(bool isMini) {
  // Off until the sprite arrives, so that the icon of the previous skill does not show under the
  // new name.
  iconImage->SetEnabled(false);
  const auto show = [this, skill = configuredSkill](std::shared_ptr<Sprite> icon) {
    // The card may have moved on to another skill while the icon loaded; the late icon is then
    // dropped.
    if (skill != configuredSkill) return;
    iconImage->SetSprite(std::move(icon));
    iconImage->SetEnabled(true);
  };
  CharacterLoader::LoadSkillIcon(configuredCharacterId, configuredSkill->Id,
                                 isMini ? SkillIconType::Mini : SkillIconType::Card, WhileAlive(this, show));
}

void SkillFrame::ShowEffectRows() {
  const std::vector<SkillInfo> current = configuredSkill->GetSkillInfo(configuredLevel);
  // Without an upgrade in reach this stays empty, and the upgrade rows are left unfilled.
  const std::vector<SkillInfo> next =
      CanUpgrade() ? configuredSkill->GetSkillInfo(configuredLevel + 1) : std::vector<SkillInfo>{};
  std::size_t shown = 0;
  for (std::size_t i = 0; i < current.size() && i < skillInfoElements.size(); ++i, ++shown) {
    // While this is set, GetParameterValue answers from this effect instead of the skill's tables.
    // It points into a local list, so it must be cleared before the method returns.
    currentSkillInfo = &current[i];
    const SkillInfoElements& row = skillInfoElements[i];
    const auto icon = TypeIcon(current[i].type);
    SetInfoElementActive(row, true);
    if (row.icon) {
      row.icon->SetSprite(icon);
      row.icon->SetEnabled(icon != nullptr);
    }
    if (row.amountText) row.amountText->SetText(UIManager::TranslateTerm(AmountTerm(current[i].type), this));
    if (row.descText) row.descText->SetText(UIManager::TranslateTerm(DescriptionTerm(current[i].type), this));

    if (i < previewSkillInfoElements.size()) {
      const SkillInfoElements& mirror = previewSkillInfoElements[i];
      if (mirror.root && row.root) mirror.root->SetActive(row.root->IsActiveSelf());
      if (mirror.icon) {
        mirror.icon->SetSprite(icon);
        mirror.icon->SetEnabled(icon != nullptr);
      }
      // The finished text is copied, so the preview cannot differ from the row it mirrors.
      if (mirror.amountText && row.amountText) mirror.amountText->SetText(row.amountText->Text());
      if (mirror.descText && row.descText) mirror.descText->SetText(row.descText->Text());
    }
    if (!next.empty() && i < upgradeSkillInfoElements.size()) {
      // The next level may list fewer effects; null then stands for no gain.
      FillUpgradeRow(upgradeSkillInfoElements[i], row, current[i], i < next.size() ? &next[i] : nullptr);
    }
    currentSkillInfo = nullptr;
  }
  // Rows left over from a skill with more effects are switched off in all three lists: with five
  // rows and three effects, the last two.
  for (std::size_t i = shown; i < skillInfoElements.size(); ++i) {
    SetInfoElementActive(skillInfoElements[i], false);
    if (i < previewSkillInfoElements.size()) SetInfoElementActive(previewSkillInfoElements[i], false);
    if (i < upgradeSkillInfoElements.size()) SetInfoElementActive(upgradeSkillInfoElements[i], false);
  }
}

void SkillFrame::FillUpgradeRow(const SkillInfoElements& row, const SkillInfoElements& main,
                                const SkillInfo& current, const SkillInfo* next) {
  const auto [primary, secondary] = Gains(current, next);
  // The upgrade row copies what the main row already shows, so the main row has to be filled
  // first.
  if (row.root && main.root) row.root->SetActive(main.root->IsActiveSelf());
  if (row.icon && main.icon) {
    row.icon->SetSprite(main.icon->GetSprite());
    row.icon->SetEnabled(main.icon->GetSprite() != nullptr);
  }
  if (row.amountText && main.amountText) row.amountText->SetText(main.amountText->Text());
  if (row.nextLevelBonusBg) row.nextLevelBonusBg->SetActive(primary > 0);
  if (row.nextLevelBonusText) row.nextLevelBonusText->SetEnabled(primary > 0);
  if (primary > 0 && row.nextLevelBonusText) {
    // Turns the row's parameters into differences for the translation below. It is cleared at the
    // end, or the texts of later rows would show gains instead of values.
    nextLevelSkillInfo = next;
    // When the second value does not rise, the types that know a wording without turns use it, so
    // that the bonus does not mention a gain of 0 turns.
    std::string bonus = UIManager::TranslateTerm(AmountTerm(current.type, secondary > 0), this);
    // Some translations may bring their own plus sign; it is not doubled.
    if (!bonus.starts_with('+')) bonus.insert(0, "+");
    row.nextLevelBonusText->SetText(std::move(bonus));
  }
  nextLevelSkillInfo = nullptr;
}

void SkillFrame::ShowInfo(bool state) {
  IsInfoVisible = state;
  ShowUpgrade(state);
  // The card itself turns only when its empty side is known to be hidden, so a locked card does
  // not turn.
  if (emptyGroup && !emptyGroup->IsActiveSelf() && animator) animator->SetBool(SHOW_INFO_ANIM_PARAM, state);
}

void SkillFrame::ShowUpgrade(bool state) {
  // Showing needs an upgrade within reach; hiding goes through regardless.
  if (upgradePreviewAnimator) upgradePreviewAnimator->SetBool(SHOW_INFO_ANIM_PARAM, state && CanUpgrade());
}

void SkillFrame::Exposed_ShowInfo(bool state) {
  // The guard sits here and not in ShowInfo, so the card's own code can still close the info
  // during an animation.
  if (!IsCharacterAnimating) ShowInfo(state);
}

void SkillFrame::Exposed_ToggleInfo() {
  if (!IsCharacterAnimating) ShowInfo(!IsInfoVisible);
}

void SkillFrame::SetFadeState(bool faded) {
  if (auto* group = GetNode().Get<CanvasGroup>()) group->Alpha = faded ? DisabledAlpha : STANDARD_ALPHA;
}

void SkillFrame::SetUpgradeButtonInteractable(bool state) {
  // The caller's wish is only one condition: a running animation or upgrade keeps the button off.
  if (upgradeButton) upgradeButton->SetInteractable(state && !IsCharacterAnimating && !isUpgradeInProgress);
}

void SkillFrame::RefreshUpgradeState() {
  const bool shown = PlayerSkill && PlayerSkill->Unlocked();
  if (upgradeArrow) upgradeArrow->SetActive(shown && CanUpgrade());
  if (upgradeButton && shown)
    upgradeButton->SetInteractable(CanUpgrade() && !IsCharacterAnimating && !isUpgradeInProgress);
}

void SkillFrame::SetUpgradeInProgress(bool state) {
  // Set before the listener is called, so that it finds the card in its new state.
  isUpgradeInProgress = state;
  if (OnUpgradeInProgress) OnUpgradeInProgress(state);
}

void SkillFrame::OnCharacterAnimating(bool isAnimating) {
  IsCharacterAnimating = isAnimating;
  SetUpgradeButtonInteractable(true);
}

void SkillFrame::SetProgressBarEffectPrefab(ParticleSystem* effect) {
  if (levelProgressBar) levelProgressBar->SetEffectPrefab(effect);
}

void SkillFrame::AnimateProgress(int addFragments) {
  if (!levelProgressBar || !configuredSkill) return;
  const auto* record = PlayFabUserData::instance()->GetPlayerSkill(configuredSkill->Id);
  if (!record) return;  // Nothing to count from.
  levelProgressBar->PlayEffect(true);
  // The bar runs to a total, not by a step: 12 fragments held and 5 added animate to 17. Its
  // effect starts before and is stopped by the callback.
  levelProgressBar->Animate(record->SkillFragments + addFragments, record->SkillDatabaseID,
                            WhileAlive(this, [this](float) { levelProgressBar->PlayEffect(false); }));
}

void SkillFrame::Exposed_OnLevelUpClick() {
  if (isUpgradeInProgress || IsSkillLevellingUp || IsCharacterAnimating || !HasUpgradableSkillConfigured())
    return;
  // Raised before the request goes out, so a second click is refused until the result is in, and
  // an answer given at once still finds the flags in order.
  SetUpgradeInProgress(true);
  SkillLevelUpManager::instance()->LevelUpSkill(
      configuredCharacterId, configuredSkill->Id,
      WhileAlive(this, [this](bool skill, bool character) { OnLevelUpResult(skill, character); }));
}

void SkillFrame::OnLevelUpResult(bool skillLevelledUp, bool characterLevelledUp) {
  // Both results are stored, because ProcessLevelUp may run only after the preview has ended.
  IsSkillLevellingUp = skillLevelledUp;
  IsCharacterLevellingUp = characterLevelledUp;
  // With no preview to play, the result is applied at once, be it success or failure.
  if (!upgradePreviewAnimator) return ProcessLevelUp();
  if (skillLevelledUp) {
    ShowUpgradedSkillInfo();
    // Starts the countdown in Update, the way out if the animator does not report an end. A failed
    // upgrade has nothing to wait for and frees the card right away.
    upgradePreviewWaitLeft = MAX_UPGRADE_PREVIEW_WAIT;
  } else {
    SetUpgradeInProgress(false);
  }
  upgradePreviewAnimator->SetBool(IS_UPGRADING_ANIM_PARAM, skillLevelledUp);
  ShowInfo(false);
}

void SkillFrame::ShowUpgradedSkillInfo() {
  if (!CanUpgrade()) return;
  // The card still holds the old level, as Configure runs only after the preview, so one more is
  // the level just reached. The rows change from an amount with a bonus to the new amount: 12 with
  // +3 becomes 15.
  const std::vector<SkillInfo> next = configuredSkill->GetSkillInfo(configuredLevel + 1);
  for (std::size_t i = 0; i < next.size() && i < upgradeSkillInfoElements.size(); ++i) {
    if (!upgradeSkillInfoElements[i].amountText) continue;
    currentSkillInfo = &next[i];
    upgradeSkillInfoElements[i].amountText->SetText(UIManager::TranslateTerm(AmountTerm(next[i].type), this));
    currentSkillInfo = nullptr;
  }
}

void SkillFrame::OnUpgradeElementsAnimationExit(int, int) {
  if (upgradePreviewAnimator) upgradePreviewAnimator->SetBool(IS_UPGRADING_ANIM_PARAM, false);
  ProcessLevelUp();
}

void SkillFrame::OnDisable() {
  // A hidden card's preview never ends.
  if (upgradePreviewWaitLeft) ProcessLevelUp();
}

void SkillFrame::ProcessLevelUp() {
  // Cleared first, so that Update and OnDisable do not start this again, even if a listener below
  // hides the card.
  upgradePreviewWaitLeft.reset();
  // When the animator's exit comes after the timeout, this runs a second time, finds the flag down
  // and does not configure again.
  if (IsSkillLevellingUp && configuredSkill) {
    const auto* record = PlayFabUserData::instance()->GetPlayerSkill(configuredSkill->Id);
    // The record counts levels from 1, the card from 0: level 3 is passed on as 2. A missing or
    // locked record falls back to 0.
    const int level = record && record->Unlocked() ? record->SkillLevel - 1 : 0;
    Configure(*configuredSkill, configuredCharacterId, level, {.UseRarityLabelColor = true});
    // Must come before the flags are cleared below, since the listener is told whether the
    // character levelled up too.
    if (OnCharacterUpdated) OnCharacterUpdated(IsCharacterLevellingUp);
  }
  IsSkillLevellingUp = false;
  IsCharacterLevellingUp = false;
  SetUpgradeInProgress(false);
}

void SkillFrame::UpdateArray(int level) {
  const auto valueAt = [level](const std::vector<int>& table) {
    // A level outside the table yields -1: with five entries, levels 0 to 4 have a value and level
    // 5 does not.
    return level >= 0 && level < std::ssize(table) ? static_cast<float>(table[level]) : -1.0f;
  };
  const auto& skill = *configuredSkill;
  CurrentDataArray = {valueAt(skill.Data1), valueAt(skill.Data2), valueAt(skill.Data3), valueAt(skill.Data4)};
}

void SkillFrame::AnimateAddStatAmounts(int nLvl) {
  if (!configuredSkill) return;
  // The old values must be saved before UpdateArray overwrites them; they are where the count
  // starts.
  PrevDataArray = CurrentDataArray;
  LerpedDataArray = CurrentDataArray;
  // The level comes in counted from 1, whereas the tables count from 0.
  UpdateArray(nLvl - 1);
  AnimatingStats = true;
  AnimationStatTime = 0;
  // Update divides by this time, so it must not be 0.
  if (MaxAnimationStatTime <= 0) MaxAnimationStatTime = 1;
}

void SkillFrame::Update() {
  // Counts in unscaled time, so a slowed or stopped game clock does not hold up the new level.
  if (upgradePreviewWaitLeft && (*upgradePreviewWaitLeft -= Time::UnscaledDeltaTime()) <= 0) ProcessLevelUp();
  if (!AnimatingStats) return;
  AnimationStatTime += Time::DeltaTime();
  const float t = std::clamp(AnimationStatTime / MaxAnimationStatTime, 0.0f, 1.0f);
  for (std::size_t i = 0; i < LerpedDataArray.size(); ++i) {
    // Rounded at each step so that the text shows whole numbers: from 10 to 20, a quarter of the
    // way gives 12.5 and shows 13. Values that do not change are left alone.
    if (PrevDataArray[i] != CurrentDataArray[i])
      LerpedDataArray[i] = std::round(Lerp(PrevDataArray[i], CurrentDataArray[i], t));
  }
  if (descLabel && configuredSkill) {
    // The translation asks GetParameterValue again, which reads the moving values while
    // AnimatingStats is set.
    descLabel->SetText(
        UIManager::TranslateTerm(DESCRIPTION_LOCALIZATION_PREFIX + ToUpper(configuredSkill->Id), this));
  }
  // Checked after the text is written, so the last frame has already shown the end values with t
  // at 1.
  if (AnimationStatTime > MaxAnimationStatTime) {
    AnimatingStats = false;
    AnimationStatTime = 0;
  }
}

std::optional<std::string> SkillFrame::GetParameterValue(const std::string& paramName) {
  if (!configuredSkill) return std::nullopt;
  // A row in progress hides the skill's own parameters, even for names that the row does not know.
  return currentSkillInfo ? RowParameter(paramName) : SkillParameter(paramName);
}

/// While a row is filled only its own values are asked for, and with a next level, what that adds.
std::optional<std::string> SkillFrame::RowParameter(const std::string& paramName) const {
  const auto n = NumberAfter(paramName, "DATAARRAY");
  // A name without the prefix is left unanswered, while one with the prefix but no readable number
  // goes on with index -1 and reads 0.
  if (!n && paramName.find("DATAARRAY") == std::string::npos) return std::nullopt;
  const int k = n ? *n - 1 : -1;
  if (k < 0 || k >= std::ssize(currentSkillInfo->values)) return "0";

  int shown = currentSkillInfo->GetDisplay(k);
  const auto type = currentSkillInfo->type;
  const bool isScaledByCharge = type == DMG || type == DOT || type == HEAL || type == HOT;
  // Only the first value of an assist depends on the gems of the skill it goes with; its other
  // values are shown as they are.
  if (k == 0 && isScaledByCharge && configuredSkill->Class == AbilityClass::ASSIST) {
    const auto& tuning = configuredSkill->Tuning();
    if (relativeSkill && relativeSkill->ChargeData.size() == 2) {
      shown = currentSkillInfo->GetDisplay(
          0, tarvocore::AbilityDatabaseElement::GetEffectMultiplier(relativeSkill->ChargeData, tuning));
    } else {
      // With no such skill known, the text spans the weakest and the strongest charge, for example
      // 40-120. A range has no single difference, so it returns before the gain is worked out.
      return fmt::format(
          "{}-{}", currentSkillInfo->GetDisplay(0, ClientConstants::MIN_ABILITY_POWER_GEM_MULTIPLIER()),
          currentSkillInfo->GetDisplay(0, ClientConstants::MAX_ABILITY_POWER_GEM_MULTIPLIER()));
    }
  }
  if (nextLevelSkillInfo) {
    const int next = k < std::ssize(nextLevelSkillInfo->values) ? nextLevelSkillInfo->GetDisplay(k) : 0;
    // Only what the next level adds: 15 against a shown 12 gives 3. FillUpgradeRow puts the plus
    // sign in front.
    return std::to_string(next - shown);
  }
  return std::to_string(shown);
}

std::optional<std::string> SkillFrame::SkillParameter(const std::string& paramName) const {
  const auto tableOf = [this](int n) -> const std::vector<int>* {
    const std::array tables = {&configuredSkill->Data1, &configuredSkill->Data2, &configuredSkill->Data3,
                               &configuredSkill->Data4};
    // Names count the tables from 1, so DATAARRAY1 reads Data1; a number outside 1 to 4 has no
    // table and leaves the parameter unanswered.
    return n >= 1 && n <= 4 ? tables[n - 1] : nullptr;
  };
  const auto levelled = [&](std::string_view prefix, float factor) -> std::optional<std::string> {
    const auto n = NumberAfter(paramName, prefix);
    const auto* table = n ? tableOf(*n) : nullptr;
    if (!table || table->empty() || configuredLevel >= std::ssize(*table) || configuredLevel < 0)
      return std::nullopt;
    // During the stat animation the moving value replaces the table's entry for the configured
    // level.
    return Number((AnimatingStats ? LerpedDataArray[*n - 1] : static_cast<float>((*table)[configuredLevel])) *
                  factor);
  };
  const auto first = [&](std::string_view prefix, float factor) -> std::optional<std::string> {
    const auto n = NumberAfter(paramName, prefix);
    const auto* table = n ? tableOf(*n) : nullptr;
    if (!table || table->empty()) return std::nullopt;
    // Outside the animation this is the table's first entry, whatever the level of the card.
    return Number((AnimatingStats ? LerpedDataArray[0] : static_cast<float>(table->front())) * factor);
  };
  // The longer prefixes have to be tried first, as each contains DATA. Were DATA tried first,
  // DATAPERCENTARRAY2 would leave PERCENTARRAY2, which is no number, and go unanswered.
  if (paramName.find("DATAPERCENTARRAY") != std::string::npos) return levelled("DATAPERCENTARRAY", 100);
  if (paramName.find("DATAPERCENT") != std::string::npos) return first("DATAPERCENT", 100);
  if (paramName.find("DATAARRAY") != std::string::npos) return levelled("DATAARRAY", 1);
  if (paramName.find("DATA") != std::string::npos) return first("DATA", 1);
  const auto& charge = configuredSkill->ChargeData;
  // The two counts keep the order of the data, unlike the grid, which sorts them into a short and
  // a long side.
  if (paramName == GEMCOUNT1_LOCALIZATIONPARAM && !charge.empty()) return std::to_string(charge[0]);
  if (paramName == GEMCOUNT2_LOCALIZATIONPARAM && charge.size() >= 2) return std::to_string(charge[1]);
  return std::nullopt;
}

}  // namespace tarvo
