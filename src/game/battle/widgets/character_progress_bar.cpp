/*
 * Shows a fragment count as text and as a bar, and can count it up to a new total. StandingOf
 * turns the player's record into a Standing, from which Configure draws the resting state and
 * Animate the moving one. When the base bar reports its progress, FinishAnimation shows the final
 * count, runs Configure again and then calls the caller back.
 */
#include "game/battle/widgets/character_progress_bar.h"

#include "base/log.h"
#include "core/progression/progression_data_manager.h"
#include "engine/anim/animator.h"
#include "engine/text/label.h"
#include "engine/ui/rect_transform.h"
#include "game/backend/game_data.h"
#include "game/backend/player/play_fab_user_data.h"
#include "game/shell/screens/ui_manager.h"

namespace tarvo {
namespace {

const RegisterComponent<CharacterProgressBar> REGISTRATION("CharacterProgressBar");

constexpr const char* ANIMATE_BAR_TRIGGER = "AnimateBar";
constexpr const char* LOCKED_TERM = "IDS_TARVO_D01_UI_CHARACTER_INFO_LOCKED";
constexpr const char* MAX_LEVEL_TERM = "IDS_TARVO_D01_UI_CHARACTER_DESC_MAXLEVEL";

}  // namespace

/// At the top level the progress is the count itself, so that any fragment fills the bar.
float CharacterProgressBar::Standing::ProgressAt(int count) const {
  if (IsMax) return static_cast<float>(count);
  // 3 of 10 gives 0.3; a level that needs nothing counts as full, which also avoids dividing by
  // zero.
  return Needed < 1 ? 1 : static_cast<float>(count) / Needed;
}

std::string CharacterProgressBar::Standing::TextAt(int count) const {
  return fmt::format("{}/{}", count, IsMax ? "-" : std::to_string(Needed));
}

void CharacterProgressBar::Describe(Fields& fields) {
  AdvancedProgressBar::Describe(fields);
  fields.Required("FragmentsText", fragmentsText);
  fields.Optional("ElementsAnimator", elementsAnimator);
  fields.Optional("ReadyMarker", readyMarker);
}

void CharacterProgressBar::OnCreate() {
  OnProgressChanged.Subscribe(this, &CharacterProgressBar::FinishAnimation);
}

void CharacterProgressBar::Start() {
  // Building the bar again would end an animation that began before the first frame.
  if (!isConfigured) AdvancedProgressBar::Start();
}

void CharacterProgressBar::ShowText(bool show) {
  if (fragmentsText) fragmentsText->SetEnabled(show);
}

// The id is looked up by configuredType, so Configure has to set the type before Animate is used
// for a skill; until then an id is taken for a character. No record, or any other type, gives an
// empty result.
std::optional<CharacterProgressBar::Standing> CharacterProgressBar::StandingOf(const std::string& id) const {
  auto& player = *PlayFabUserData::instance();
  const auto& levels = GameData::Levels();
  if (configuredType == RewardFrameTypeId::skill) {
    const auto* skill = player.GetPlayerSkill(id);
    if (!skill) return std::nullopt;
    return Standing{skill->SkillFragments, levels.GetSkillLevelDefinition(*skill).FragmentsNeeded,
                    levels.IsMaxSkillLevel(*skill), !skill->Unlocked()};
  }
  if (configuredType == RewardFrameTypeId::ch) {
    const auto* character = player.GetPlayerCharacter(id);
    if (!character) return std::nullopt;
    const auto* level = levels.GetCharacterLevelDefinition(*character);
    // A character without a level definition needs 0 fragments, which Configure shows as a full
    // bar.
    return Standing{character->CharacterFragments, level ? level->FragmentsNeeded : 0,
                    levels.IsMaxCharacterLevel(*character)};
  }
  Log::Error("Character progress bar animate: invalid type");
  return std::nullopt;
}

void CharacterProgressBar::Configure(std::string characterOrSkillID, RewardFrameTypeId rewardType) {
  // Stored before the lookup, so that a later FinishAnimation can find the record even if there is
  // none yet.
  configuredID = std::move(characterOrSkillID);
  configuredType = rewardType;
  const auto standing = StandingOf(configuredID);
  if (!standing) return;

  // The steps are built once; the flag also keeps Start from building them again.
  if (!std::exchange(isConfigured, true)) SetSteps(1);
  ShowReady(*standing, standing->Fragments);
  if (standing->IsLocked) {
    fragmentsText->SetText(UIManager::TranslateTerm(LOCKED_TERM));
    return SetProgress(0);
  }
  if (standing->IsMax && rewardType == RewardFrameTypeId::skill) {
    // The longer text takes the whole bar, and keeps it for later counts.
    RectOf(*fragmentsText).SetOffsets(Vec2(0), Vec2(0));
    fragmentsText->SetAlignment({});
    fragmentsText->SetText(UIManager::TranslateTerm(MAX_LEVEL_TERM));
  } else {
    fragmentsText->SetText(standing->TextAt(standing->Fragments));
  }
  // The need is tested first because ProgressAt returns the bare count at the top level: with no
  // fragments and no need it would give an empty bar, not a full one.
  SetProgress(standing->Needed < 1 ? 1 : standing->ProgressAt(standing->Fragments));
}

void CharacterProgressBar::Animate(int nFragments, const std::string& characterOrSkillID,
                                   std::function<void(float)> onFinished) {
  const auto standing = StandingOf(characterOrSkillID);
  onAnimationFinished = std::move(onFinished);
  isCounting = true;
  // Without a record the bar animates to where it already stands, so that the callback still comes
  // by way of FinishAnimation.
  if (!standing) return AdvancedProgressBar::Animate(Progress());

  shownCount = standing->Fragments;
  countingTo = {*standing, nFragments};
  AdvancedProgressBar::Animate(standing->ProgressAt(nFragments), [this, standing = *standing](float value) {
    // Rounding down counts only whole fragments: with 10 needed, a progress of 0.57 shows 5. At
    // the top level the value is already a count.
    ShowCount(standing, static_cast<int>(std::floor(standing.IsMax ? value : standing.Needed * value)));
  });
}

void CharacterProgressBar::ShowReady(const Standing& standing, int count) {
  if (readyMarker)
    readyMarker->SetActive(!standing.IsLocked && !standing.IsMax && standing.Needed >= 1 &&
                           count >= standing.Needed);
}

void CharacterProgressBar::ShowCount(const Standing& standing, int count) {
  fragmentsText->SetText(standing.TextAt(count));
  ShowReady(standing, count);
  // This runs for every value the bar reports, so the trigger is set only when the whole number
  // changes.
  if (std::exchange(shownCount, count) != count && elementsAnimator) {
    elementsAnimator->SetTrigger(ANIMATE_BAR_TRIGGER);
  }
}

void CharacterProgressBar::FinishAnimation(float finalProgress) {
  // Cleared before Configure, whose SetProgress can raise the same event again; progress set
  // outside an animation stops here too.
  if (!std::exchange(isCounting, false)) return;
  // The bar's last frame lands on the target without a step, so the last fragment would not be counted.
  if (const auto target = std::exchange(countingTo, std::nullopt)) ShowCount(target->first, target->second);
  Configure(configuredID, configuredType);
  // The callback is taken out before it is called, so it can start another Animate without its new
  // callback being lost.
  if (const auto callback = std::exchange(onAnimationFinished, {})) callback(finalProgress);
}

}  // namespace tarvo
