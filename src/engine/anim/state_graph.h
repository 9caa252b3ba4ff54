#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/anim/clip.h"
#include "engine/anim/state_behaviour.h"

namespace tarvo {

/// The parameters, states and transitions of a controller, with every name resolved to an index.
/// It never changes, and a controller shares it with its overrides.
struct StateGraph {
  struct Parameter {
    std::string Name;
    bool IsTrigger = false;
    float Default = 0;
  };

  enum class Comparison { Equal, NotEqual, Greater, Less };

  struct Condition {
    std::size_t Parameter = 0;
    Comparison Test = Comparison::NotEqual;
    float Value = 0;

    bool Holds(float actual) const;
  };

  struct Transition {
    std::size_t To = 0;
    std::vector<Condition> Conditions;
    std::optional<float> ExitTime;
    float Fade = 0;
    bool HasTrigger = false;
  };

  struct Behaviour {
    StateBehaviour::Factory Create;
    /// Holds the authored fields, which each instance copies.
    std::shared_ptr<StateBehaviour> Prototype;
  };

  struct State {
    std::string Name;
    std::string Tag;
    std::string Slot;
    std::shared_ptr<Clip> Motion;
    float Speed = 1;
    std::vector<Behaviour> Behaviours;
    std::vector<Transition> Transitions;
  };

  struct Layer {
    /// Never empty; the first is the entry.
    std::vector<State> States;
    std::vector<Transition> FromAnyState;

    std::optional<std::size_t> FindState(std::string_view name) const;
  };

  /// Throws `JsonError`.
  static StateGraph Read(const Json& json, ReadContext& context);

  std::optional<std::size_t> FindParameter(std::string_view name) const;

  std::vector<Parameter> Parameters;
  std::vector<Layer> Layers;
};

}  // namespace tarvo
