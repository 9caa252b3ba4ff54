/*
 * Maps effect types to icon widgets and passes each update on to the right one. The array is
 * indexed by the enum's value, so Describe, which fills it, and GetIcon, which reads it, must
 * agree on that numbering.
 */
#include "game/battle/widgets/battle_status_icon_handler.h"

#include "game/battle/widgets/battle_status_icon.h"

namespace tarvo {
namespace {

const RegisterComponent<BattleStatusIconHandler> REGISTRATION("BattleStatusIconHandler");

using tarvocore::AbilityOverTimeTypes;

}  // namespace

void BattleStatusIconHandler::Describe(Fields& fields) {
  using enum AbilityOverTimeTypes;
  const auto field = [&](std::string_view name, AbilityOverTimeTypes type) {
    fields.Required(name, icons[static_cast<int>(type)]);
  };
  field("blockIcon", Block);
  field("defModIcon", DefenseBuff);
  field("healModIcon", HealBuff);
  field("dmgModIcon", DamageBuff);
  field("healOverTimeIcon", HealOverTime);
  field("damageOverTimeIcon", DamageOverTime);
  field("unlockIcon", Unlock);
  field("stunIcon", Stun);
}

BattleStatusIcon* BattleStatusIconHandler::GetIcon(AbilityOverTimeTypes acType) const {
  // The array is as long as the value of None, so None falls just outside it; a negative value
  // turns into a huge index and gives null too.
  const auto index = static_cast<std::size_t>(acType);
  return index < icons.size() ? icons[index] : nullptr;
}

void BattleStatusIconHandler::UpdateIcon(AbilityOverTimeTypes acType, int acCurrent, int acMax,
                                         int acStackCount) {
  BattleStatusIcon* icon = GetIcon(acType);
  if (!icon) return;
  icon->UpdateStack(acStackCount);
  icon->UpdateDuration(acCurrent, acMax);
}

// No effect state is stored here: the answer is whether the icon is showing, as the last
// UpdateIcon or SetActive left it.
bool BattleStatusIconHandler::HasEffect(AbilityOverTimeTypes acType) const {
  const BattleStatusIcon* icon = GetIcon(acType);
  return icon && icon->IsActiveAndEnabled();
}

}  // namespace tarvo
