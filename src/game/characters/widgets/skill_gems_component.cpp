/*
 * Lights the gem objects that tell what a skill costs and hides the rest. `Configure` asks
 * `GroupFor` for the group that fits the skill, hides the group shown before, lights the new one
 * in the skill's colour and has `ShowIcon` fill in its picture. The chosen group is kept as a
 * pointer into the component's own members, so `GemGroups` must not be resized once a group has
 * been chosen.
 */
#include "game/characters/widgets/skill_gems_component.h"

#include "base/strings.h"
#include "core/data/ability_database_element.h"
#include "engine/anim/animator.h"
#include "engine/render/sprite.h"
#include "engine/text/label.h"
#include "engine/ui/image.h"
#include "game/battle/character/character_loader.h"

namespace tarvo {
namespace {

const RegisterComponent<SkillGemsComponent> REGISTRATION("SkillGemsComponent");

// An index that no element has, such as -1, hides them all. An empty handle still takes up its
// place, so position and colour stay in step.
void ShowOnly(const std::vector<Handle<Node>>& objects, int index) {
  for (int i = 0; i < std::ssize(objects); ++i) {
    if (objects[i]) objects[i]->SetActive(i == index);
  }
}

int ChargeAt(const std::vector<int>& charge, std::size_t index) {
  return index < charge.size() ? charge[index] : 0;
}

}  // namespace

void SkillGemsComponent::GemGroup::Describe(Fields& fields) {
  fields.Optional("GroupObject", GroupObject);
  fields.Optional("GemObjects", GemObjects);
  fields.Optional("PowerObjects", PowerObjects);
  fields.Optional("AmountText", AmountText);
  fields.Optional("OverlayEffect", OverlayEffect);
  fields.Optional("SkillIcon", SkillIcon);
}

// The colour counts only when `state` is true. Hiding turns the index into -1, which is why
// callers may pass any colour then.
void SkillGemsComponent::GemGroup::SetActive(bool state, tarvocore::GemColorCode color) const {
  if (GroupObject) GroupObject->SetActive(state);
  const int shown = state ? static_cast<int>(color) : -1;
  ShowOnly(GemObjects, shown);
  ShowOnly(PowerObjects, shown);
  if (SkillIcon) SkillIcon->GetNode().SetActive(state);
  if (AmountText) AmountText->GetNode().SetActive(state);
  if (OverlayEffect) OverlayEffect->SetActive(state);
}

void SkillGemsComponent::Describe(Fields& fields) {
  fields.Optional("GemGroups", GemGroups);
  fields.Optional("CumulativeGemGroup", CumulativeGemGroup);
  fields.Optional("SupportIcon", SupportIcon);
}

const SkillGemsComponent::GemGroup* SkillGemsComponent::GroupFor(
    const tarvocore::AbilityDatabaseElement& skill) const {
  const auto& charge = skill.ChargeData;
  switch (skill.ChargeType) {
    case tarvocore::SkillChargeType::Simultaneous: {
      // The larger count goes first, so charges of 2 and 3 find "3x2" in whichever order they are
      // stored. A lone 3 looks for "3x0".
      const int first = ChargeAt(charge, 0);
      const int second = ChargeAt(charge, 1);
      const std::string name =
          fmt::format("{}{}{}", std::max(first, second), SIZE_SEPARATION_CHARACTER, std::min(first, second));
      for (const GemGroup& group : GemGroups) {
        if (group.GroupObject && group.GroupObject->Name() == name) return &group;
      }
      return nullptr;
    }
    case tarvocore::SkillChargeType::Cumulative:
      // Choosing this group also writes its text: a first charge of 4 reads "x4".
      if (CumulativeGemGroup.AmountText)
        CumulativeGemGroup.AmountText->SetText(
            fmt::format("{}{}", SIZE_SEPARATION_CHARACTER, ChargeAt(charge, 0)));
      return &CumulativeGemGroup;
    default:
      return nullptr;
  }
}

void SkillGemsComponent::Configure(const tarvocore::AbilityDatabaseElement& skill, bool animate) {
  // Runs on the first call only. It hides every group, so later calls need to hide no more than
  // the one they showed last.
  if (!std::exchange(Initialized, true)) {
    animator = GetNode().Get<Animator>();
    if (animator) animator->SetEnabled(false);
    CumulativeGemGroup.SetActive(false, tarvocore::GemColorCode::R);
    for (const GemGroup& group : GemGroups)
      group.SetActive(false, tarvocore::GemColorCode::R);
  }
  const GemGroup* group = GroupFor(skill);
  // A group that is chosen again is not hidden first; `SetActive` below switches its old colour
  // off as it lights the new one.
  if (SelectedGemGroup && SelectedGemGroup != group)
    SelectedGemGroup->SetActive(false, tarvocore::GemColorCode::R);
  SelectedGemGroup = group;
  if (!group) return;
  group->SetActive(true, skill.Color);
  ShowIcon(*group, skill.Id);
  if (animator) animator->SetEnabled(animate);
}

void SkillGemsComponent::ShowIcon(const GemGroup& group, const std::string& skillId) {
  if (!group.SkillIcon) return;
  const bool isSupport = skillId.find(SUPPORT_SEPARATION_STRING) != std::string::npos;
  const std::string_view separator = isSupport ? SUPPORT_SEPARATION_STRING : SKILL_SEPARATION_STRING;
  const auto split = skillId.find(separator);
  const std::string characterId = skillId.substr(0, split);
  if (isSupport) return group.SkillIcon->SetSprite(SupportIcon);
  // "hero_sp_2" splits into "hero" and 2, and the loader gets index 1. An id without the
  // separator, or with a number that can't be read, counts as 0 and asks for index -1.
  const int number =
      split == std::string::npos ? 0 : ParseInt(skillId.substr(split + separator.size())).value_or(0);
  const Handle<Image> icon = group.SkillIcon;
  CharacterLoader::LoadSkillIcon(characterId, number - 1,
                                 WhileAlive(this, [icon](std::shared_ptr<Sprite> sprite) {
                                   // The sprite may arrive later, so the image's handle is tested
                                   // again at that moment.
                                   if (icon) icon->SetSprite(std::move(sprite));
                                 }));
}

}  // namespace tarvo
