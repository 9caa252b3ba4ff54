/*
 * Clones and binds effect components, and marks one as calculated for a firing.
 */
#include "core/combat/ability_component.h"

namespace tarvocore {

std::unique_ptr<AbilityComponent> AbilityComponent::Clone() const {
  auto clone = CloneImpl();
  // `CloneImpl` copies these flags too, so a clone of a calculated component would otherwise pass
  // for one already calculated.
  clone->WithAffinity = false;
  clone->ContainsStatefulInfo = false;
  return clone;
}

void AbilityComponent::CacheInfo(CombatRoom& room, Player& calling, Player& other) {
  GameRoom = &room;
  CallingPlayer = &calling;
  OtherPlayer = &other;
}

void AbilityComponent::CalculateEffects() {
  ContainsStatefulInfo = true;
  CalculateEffectsImpl();
}

}  // namespace tarvocore
