/*
 * Builds a skill from its definition: each effect record at the chosen level becomes a component,
 * and two effects are wrapped in one dual component. The list of tags decides how many effects are
 * expected, and a definition that yields fewer is refused by throwing during construction. The
 * component is a template that `CacheInfo` must bind to a match before it can be calculated.
 */
#include "core/combat/ability.h"

#include <fmt/format.h>

#include <algorithm>

#include "core/combat/components/buff_components.h"
#include "core/combat/components/component_dual_component.h"
#include "core/combat/components/instant_components.h"
#include "core/combat/components/lasting_components.h"
#include "core/data/gameplay_constants.h"
#include "core/data/title_data_error.h"

namespace tarvocore {
namespace {

// Reads the values by position, so `info.values` must hold as many as its type uses, from one up
// to the four of DMGR.
std::unique_ptr<AbilityComponentTriggered> MakeComponent(const AbilityDatabaseElement::SkillInfo& info) {
  using enum AbilityComponentType;
  const std::vector<int>& values = info.values;
  switch (info.type) {
    case DMG:
      return std::make_unique<ComponentDamage>(values[0]);
    case DOT:
      return std::make_unique<ComponentDamageOverTime>(values[0], values[1]);
    case HEAL:
      return std::make_unique<ComponentHeal>(values[0]);
    case HOT:
      return std::make_unique<ComponentHealOverTime>(values[0], values[1]);
    case DIS:
      return std::make_unique<ComponentStun>(values[0]);
    case DMG_BUFF:
      return std::make_unique<ComponentDamageBuff>(values[0], values[1]);
    case DEF_BUFF:
      return std::make_unique<ComponentDefenseBuff>(values[0], values[1]);
    case HEAL_BUFF:
      return std::make_unique<ComponentHealBuff>(values[0], values[1]);
    case DMGR:
      return std::make_unique<ComponentRandomDamage>(std::array{values[0], values[1], values[2], values[3]});
    case BLOCK:
      return std::make_unique<ComponentBlock>(values[0]);
    case UNLOCK:
      return std::make_unique<ComponentUnlockDualComponent>(values[0]);
  }
  throw TitleDataError(fmt::format("Component {} not defined", static_cast<int>(info.type)));
}

/// The position of the effect that stands before LOCKED in a list of three words; negative when there is
/// none: -2 for three words without the mark, -1 for any other list.
int LockedEffect(const std::vector<std::string>& tags) {
  constexpr size_t WORDS_WITH_MARK = 3;
  if (tags.size() != WORDS_WITH_MARK) return -1;
  const auto mark = std::ranges::find(tags, Ability::LOCKED);
  const int markPosition = mark == tags.end() ? -1 : static_cast<int>(mark - tags.begin());
  // {A, LOCKED, B} has the mark at 1 and gives 0, the first effect; {A, B, LOCKED} gives 1, the
  // second. A mark in front gives -1, which locks neither.
  return markPosition - 1;
}

}  // namespace

Ability::Ability(std::string name, std::vector<int> chargeCost, int chargeColor, float length,
                 AbilityTarget target)
    : Name(std::move(name)),
      ChargeCost(std::move(chargeCost)),
      ChargeColor(chargeColor),
      Length(length),
      Target(target) {}

// Charge cost and colour come from `charging`, everything else from `skill`. The delegated
// constructor finishes first, so the body can rely on the members being filled.
Ability::Ability(const AbilityDatabaseElement& skill, const AbilityDatabaseElement& charging, int levelIndex,
                 bool applySupportModifiers)
    : Ability(skill.DisplayName, charging.ChargeData, static_cast<int>(charging.Color), skill.Duration,
              skill.Target) {
  const auto infos = skill.GetSkillInfo(levelIndex);
  // `ChargeCost` is the member, already taken from `charging`, so a support skill is scaled by the
  // cost of the skill it charges like. Without support modifiers the multiplier is one whole.
  const int multiplier = applySupportModifiers
                             ? AbilityDatabaseElement::GetEffectMultiplier(ChargeCost, skill.Tuning())
                             : skill.Tuning().PercentMultiplier;
  // Makes the effect at `index` with its multiplier set. `levelIndex` counts from 0 but the error
  // counts from 1, so index 4 is reported as level 5.
  const auto effect = [&](size_t index) {
    if (index >= infos.size()) {
      throw TitleDataError(
          fmt::format("Skill \"{}\" lacks an effect or its values at level {}", skill.Id, levelIndex + 1));
    }
    auto component = MakeComponent(infos[index]);
    // The field starts at 0 and `MakeComponent` leaves it there, so it has to be set for each
    // effect.
    component->ExtraMultiplier = multiplier;
    return component;
  };

  const std::vector<std::string> tags = skill.GetTags();
  // One tag or none means a single effect. {A, B} means two free effects, and {A, LOCKED, B} two
  // with the first locked.
  if (tags.size() < 2) {
    Component = effect(0);
  } else {
    // The multiplier sits on the two children; the wrapper's own stays 0.
    Component = std::make_unique<ComponentDualComponent>(effect(0), effect(1), LockedEffect(tags));
  }
}

void Ability::CacheInfo(CombatRoom& room, Player& calling, Player& other) {
  if (Component) Component->CacheInfo(room, calling, other);
}

}  // namespace tarvocore
