/*
 * Tracks the charge of one skill and the affinity levels earned with it. AddCharge fills it and
 * UseCharge spends it, handing back the level of the oldest completed use. A single cost entry is
 * an amount to collect; two entries are the gem size that CheckChargeData asks for.
 */
#include "core/combat/skill_charge_holder.h"

#include <algorithm>
#include <limits>

#include "core/data/constants.h"

namespace tarvocore {

SkillChargeHolder::SkillChargeHolder(const AbilityDatabaseElement& displayed,
                                     const AbilityDatabaseElement& charging, SkillID id)
    : skillID(id),
      Type(displayed.ChargeType),
      AutoUse(displayed.ActivationMethod == "Auto"),
      Name(displayed.DisplayName),
      ChargeCost(charging.ChargeData),
      ChargeColor(static_cast<int>(charging.Color)) {}

int SkillChargeHolder::MaxCharge() const {
  // Never below 1, which keeps the modulo in AddCharge from dividing by zero.
  return ChargeCost.size() == 1 ? std::max(ChargeCost[0], 1) : 1;
}

void SkillChargeHolder::AddCharge(int value, int affinityLevel, int x, int y) {
  BoardPosition = {x, y};
  if (value <= 0) return;
  // At 7 of 10, a gain of 3 or more completes a use. One call queues at most one level.
  const bool completesUse = value >= MaxCharge() - CurrentCharge % MaxCharge();
  if (Type == SkillChargeType::Simultaneous && completesUse) AffinitySkillLevels.push(affinityLevel);
  // Stops at the largest int instead of overflowing.
  CurrentCharge += std::min(value, std::numeric_limits<int>::max() - CurrentCharge);
}

int SkillChargeHolder::UseCharge(bool useAll) {
  int affinityLevel = Constants::INVALID_AFFINITY_LEVEL;
  if (Type == SkillChargeType::Cumulative || useAll) {
    CurrentCharge = 0;
    AffinitySkillLevels = {};
    return affinityLevel;
  }
  if (CanUseCharge() && !AffinitySkillLevels.empty()) {
    affinityLevel = AffinitySkillLevels.front();
    AffinitySkillLevels.pop();
  }
  // Spends one use, or whatever is left, so the charge cannot go negative.
  CurrentCharge -= std::min(CurrentCharge, MaxCharge());
  return affinityLevel;
}

bool SkillChargeHolder::CheckChargeData(const PowerGemExplosionData& gem) const {
  return ColorMatches(gem.color) && MatchDimension(gem.width, gem.height);
}

bool SkillChargeHolder::ColorMatches(int color) const {
  return ChargeColor == static_cast<int>(GemColorCode::N) || ChargeColor == color;
}

bool SkillChargeHolder::MatchDimension(int width, int height) const {
  if (ChargeCost.size() < 2) return false;
  // The gem may lie either way: a cost of 2 by 3 accepts 3 by 2 but not 2 by 2.
  return (width >= ChargeCost[0] && height >= ChargeCost[1]) ||
         (width >= ChargeCost[1] && height >= ChargeCost[0]);
}

}  // namespace tarvocore
