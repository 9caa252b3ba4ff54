/*
 * Sorts the components of skills into the effects that last for some turns and those that act at
 * once.
 */
#include "core/combat/skill_id.h"

#include "core/data/ability_database_element.h"

namespace tarvocore {

AbilityOverTimeTypes GetAbilityOverTimeType(AbilityComponentType type) {
  using enum AbilityComponentType;
  using enum AbilityOverTimeTypes;
  switch (type) {
    case DOT:
      return DamageOverTime;
    case HOT:
      return HealOverTime;
    case DIS:
      return Stun;
    case DMG_BUFF:
      return DamageBuff;
    case DEF_BUFF:
      return DefenseBuff;
    case HEAL_BUFF:
      return HealBuff;
    case BLOCK:
      return Block;
    case UNLOCK:
      return Unlock;
    // DMG, HEAL and DMGR end here, and so would a new component until it gets a case.
    default:
      return None;
  }
}

}  // namespace tarvocore
