#pragma once

#include <functional>
#include <string_view>
#include <vector>

namespace tarvo {

/// A rule of `TriggerChecker`: it holds when its conditions do.
class TriggerData {
 public:
  using TriggerCondition = std::function<bool()>;

  TriggerData(bool repeatable, bool anyCondition, std::string_view name = {});

  void AddCondition(TriggerCondition condition, std::string_view name = {});
  /// With `AnyCondition` one holding condition suffices; without, all must hold. No condition holds.
  bool Check() const;

  bool Repeatable = false;
  bool AnyCondition = false;

 private:
  std::vector<TriggerCondition> conditions;
};

/// Decides when something should happen: every global condition must hold, and then the first trigger that
/// holds fires, once a check. A trigger that is not repeatable fires only once.
class TriggerChecker {
 public:
  explicit TriggerChecker(std::function<void()> onTrigger) : OnTrigger(std::move(onTrigger)) {}

  void AddGlobalCondition(TriggerData::TriggerCondition condition, std::string_view name = {});
  void AddTrigger(bool repeatable, TriggerData::TriggerCondition condition, std::string_view name = {});
  void AddTrigger(TriggerData trigger);
  /// True when a trigger fired.
  bool CheckTriggers();

  std::function<void()> OnTrigger;
  std::vector<TriggerData> Triggers;
  std::vector<TriggerData::TriggerCondition> GlobalConditions;
};

}  // namespace tarvo
