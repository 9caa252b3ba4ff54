/*
 * Runs two child effects as one component by passing each step on to them. Calculation decides
 * which children take part, and their `ContainsStatefulInfo` flags record it. The later steps read
 * those flags, so they do nothing until the effects have been calculated.
 */
#include "core/combat/components/component_dual_component.h"

#include "core/combat/player.h"

namespace tarvocore {

ComponentDualComponent::ComponentDualComponent(std::unique_ptr<AbilityComponent> first,
                                               std::unique_ptr<AbilityComponent> second, int usesUnlockIndex)
    : ChildComponents{std::move(first), std::move(second)}, UsesUnlockIndex(usesUnlockIndex) {}

// The children are owned, so a copy needs its own. Going through `Clone` also clears their flags,
// so a locked child does not start out live.
ComponentDualComponent::ComponentDualComponent(const ComponentDualComponent& source)
    : Cloneable(source),
      ChildComponents{source.ChildComponents[0]->Clone(), source.ChildComponents[1]->Clone()},
      UsesUnlockIndex(source.UsesUnlockIndex) {}

void ComponentDualComponent::CacheInfo(CombatRoom& room, Player& calling, Player& other) {
  // The wrapper needs the binding for itself too, since it asks `CallingPlayer` about the lock.
  AbilityComponent::CacheInfo(room, calling, other);
  for (const auto& child : ChildComponents) {
    child->CacheInfo(room, calling, other);
  }
}

void ComponentDualComponent::CalculateEffectsImpl() {
  for (int index = 0; index < std::ssize(ChildComponents); ++index) {
    // With index 0 locked and dual skills not unlocked, child 0 is passed over and child 1 still
    // acts. An index of -1 or -2 matches neither child, so both are calculated.
    if (index != UsesUnlockIndex || CallingPlayer->AreDualSkillsUnlocked())
      ChildComponents[index]->CalculateEffects();
  }
}

template <typename Step>
void ComponentDualComponent::ForEachLiveChild(Step step) {
  // Goes by the flag and does not ask about the lock again, so an unlock after calculation does
  // not bring back a child that was passed over.
  for (const auto& child : ChildComponents) {
    if (child->ContainsStatefulInfo) step(*child);
  }
}

void ComponentDualComponent::MultiplyImpl(int uses) {
  ForEachLiveChild([uses](AbilityComponent& child) { child.Multiply(uses); });
}

void ComponentDualComponent::CacheHealthChangesImpl() {
  ForEachLiveChild([](AbilityComponent& child) { child.CacheHealthChanges(); });
}

void ComponentDualComponent::PerformAction() {
  ForEachLiveChild([](AbilityComponent& child) { child.PerformAction(); });
}

}  // namespace tarvocore
