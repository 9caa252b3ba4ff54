#pragma once

#include <queue>
#include <string>
#include <vector>

#include "core/combat/skill_id.h"
#include "core/data/ability_database_element.h"
#include "core/rules/power_gem_explosion_data.h"
#include "core/utils/pair.h"

namespace tarvocore {

/// The referee's meter for one skill of one Player.
class SkillChargeHolder {
 public:
  /// The two definitions differ for a support skill, which charges like the equipped skill of its slot.
  SkillChargeHolder(const AbilityDatabaseElement& displayed, const AbilityDatabaseElement& charging,
                    SkillID id);

  const SkillID skillID;
  const SkillChargeType Type;
  const bool AutoUse;
  std::string Name;
  std::vector<int> ChargeCost;
  int ChargeColor;  ///< A GemColorCode; `N` for every colour.
  int CurrentCharge = 0;
  Pair<int, int> BoardPosition;  ///< Where the last charge came from.

  /// The charge of one use; at least 1.
  int MaxCharge() const;
  bool CanUseCharge() const { return CurrentCharge >= MaxCharge(); }

  void AddCharge(int value, int affinityLevel, int x, int y);

  /// Spends one use, or everything, and returns the affinity level to fire with (-1 for none).
  int UseCharge(bool useAll);

  /// Whether this power gem charges the skill.
  bool CheckChargeData(const PowerGemExplosionData& gem) const;

 private:
  bool ColorMatches(int color) const;
  bool MatchDimension(int width, int height) const;

  /// The affinity level that each waiting use has earned, oldest first.
  std::queue<int> AffinitySkillLevels;
};

}  // namespace tarvocore
