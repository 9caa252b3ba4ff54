#pragma once

#include <array>
#include <memory>

#include "core/combat/ability_component.h"

namespace tarvocore {

/// Two effects in one skill, the first before the second. One of them may be locked: it then acts only if
/// its side's dual skills are unlocked when the skill fires. That decision stands until the skill lands,
/// because the games have been told the health changes by then.
class ComponentDualComponent final : public Cloneable<ComponentDualComponent, AbilityComponentTriggered> {
 public:
  /// `usesUnlockIndex` is the locked child, 0 or 1; any other value locks neither.
  ComponentDualComponent(std::unique_ptr<AbilityComponent> first, std::unique_ptr<AbilityComponent> second,
                         int usesUnlockIndex);
  ComponentDualComponent(const ComponentDualComponent& source);

  void CacheInfo(CombatRoom& room, Player& calling, Player& other) override;
  void PerformAction() override;

 private:
  void CalculateEffectsImpl() override;
  void MultiplyImpl(int uses) override;
  void CacheHealthChangesImpl() override;

  template <typename Step>
  void ForEachLiveChild(Step step);

  std::array<std::unique_ptr<AbilityComponent>, 2> ChildComponents;
  int UsesUnlockIndex;
};

}  // namespace tarvocore
