/*
 * Evaluates yes-or-no conditions and calls OnTrigger for at most one trigger per check. Global
 * conditions are tested first, in the order they were added, and the first failure ends the check
 * before any trigger is looked at.
 */
#include "game/home/rating/trigger_checker.h"

#include <algorithm>

#include "base/log.h"

namespace tarvo {

TriggerData::TriggerData(bool repeatable, bool anyCondition, std::string_view /*name*/)
    : Repeatable(repeatable), AnyCondition(anyCondition) {}

void TriggerData::AddCondition(TriggerCondition condition, std::string_view /*name*/) {
  conditions.push_back(std::move(condition));
}

bool TriggerData::Check() const {
  // This case needs its own line, since any_of is false for an empty list while all_of is true.
  if (conditions.empty()) return true;
  const auto holds = [](const TriggerCondition& condition) { return condition(); };
  return AnyCondition ? std::ranges::any_of(conditions, holds) : std::ranges::all_of(conditions, holds);
}

void TriggerChecker::AddGlobalCondition(TriggerData::TriggerCondition condition, std::string_view /*name*/) {
  GlobalConditions.push_back(std::move(condition));
}

void TriggerChecker::AddTrigger(bool repeatable, TriggerData::TriggerCondition condition,
                                std::string_view name) {
  TriggerData trigger(repeatable, false, name);
  trigger.AddCondition(std::move(condition), name);
  AddTrigger(std::move(trigger));
}

void TriggerChecker::AddTrigger(TriggerData trigger) {
  Triggers.push_back(std::move(trigger));
}

bool TriggerChecker::CheckTriggers() {
  for (const auto& condition : GlobalConditions) {
    if (!condition()) {
      Log::Info("global condition failed");
      return false;
    }
  }
  for (auto trigger = Triggers.begin(); trigger != Triggers.end(); ++trigger) {
    if (!trigger->Check()) continue;
    // The flag is read first because erase invalidates the iterator. Erasing before the callback
    // means that a one-time trigger cannot fire again if the callback runs another check. The loop
    // returns afterwards, so the iterator is not used again.
    const bool repeatable = trigger->Repeatable;
    if (!repeatable) Triggers.erase(trigger);
    if (OnTrigger) OnTrigger();
    return true;
  }
  Log::Info("Rating Manager: Will not show the rating flow, no triggers where activated");
  return false;
}

}  // namespace tarvo
