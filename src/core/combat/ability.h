#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/combat/ability_component.h"
#include "core/data/ability_database_element.h"

namespace tarvocore {

/// One skill of a Player, built from its definition at one level.
class Ability {
 public:
  /// In a list of two effects, marks the one before it as locked.
  static constexpr std::string_view LOCKED = "LOCKED";

  /// `charging` is the skill itself, except for a support skill: that charges like the equipped skill of its
  /// slot, and grows with the size of that skill's power gem.
  /// Throws TitleDataError when the definition does not yield its effects at this level.
  Ability(const AbilityDatabaseElement& skill, const AbilityDatabaseElement& charging, int levelIndex,
          bool applySupportModifiers);

  /// An ability without a component.
  Ability(std::string name, std::vector<int> chargeCost, int chargeColor, float length, AbilityTarget target);

  void CacheInfo(CombatRoom& room, Player& calling, Player& other);

  std::string Name;
  std::vector<int> ChargeCost;
  int ChargeColor;
  float Length;
  AbilityTarget Target;
  /// The template that is cloned whenever the skill fires.
  std::unique_ptr<AbilityComponent> Component;
};

}  // namespace tarvocore
