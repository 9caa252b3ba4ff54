#pragma once

#include "core/combat/skill_id.h"
#include "engine/scene/behaviour.h"

namespace tarvo {

class BattleStatusIcon;

/// One side's row of status icons.
class BattleStatusIconHandler : public Component {
 public:
  void Describe(Fields& fields) override;

  void UpdateIcon(tarvocore::AbilityOverTimeTypes acType, int acCurrent, int acMax, int acStackCount);
  /// Null for `None`.
  BattleStatusIcon* GetIcon(tarvocore::AbilityOverTimeTypes acType) const;
  bool HasEffect(tarvocore::AbilityOverTimeTypes acType) const;

 private:
  /// By the value of the type.
  std::array<Handle<BattleStatusIcon>, static_cast<int>(tarvocore::AbilityOverTimeTypes::None)> icons;
};

}  // namespace tarvo
