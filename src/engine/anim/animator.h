#pragma once

#include <memory>
#include <string_view>
#include <vector>

#include "engine/anim/animation_driver.h"
#include "engine/anim/animator_controller.h"

namespace tarvo {

/// Runs a controller's state machine on its node and the nodes below (docs/animation.md). Game logic waits
/// on it, so it runs whether or not anything is drawn. With no controller, every call does nothing.
class Animator : public AnimationDriver {
 public:
  Animator();
  ~Animator() override;

  void Describe(Fields& fields) override;

  const std::shared_ptr<AnimatorController>& Controller() const { return controller; }
  /// Starts afresh, with new behaviours and default parameters.
  void SetController(std::shared_ptr<AnimatorController> value);
  /// Back to the entry states and default parameters, with no exit calls.
  void Reset();

  bool HasParameter(std::string_view name) const;
  void SetTrigger(std::string_view name) { SetFloat(name, 1); }
  /// Unlike the setters, this does not warn about a parameter that the controller lacks.
  void ResetTrigger(std::string_view name);
  void SetBool(std::string_view name, bool value) { SetFloat(name, value); }
  void SetInteger(std::string_view name, int value) { SetFloat(name, static_cast<float>(value)); }
  void SetFloat(std::string_view name, float value);
  bool GetBool(std::string_view name) const { return GetFloat(name) != 0; }
  int GetInteger(std::string_view name) const { return static_cast<int>(GetFloat(name)); }
  float GetFloat(std::string_view name) const;

  bool HasState(std::string_view name, int layer = 0) const;
  /// Goes to the state at the next animation step, even if it is the running one.
  void Play(std::string_view state, float normalizedTime = 0, int layer = 0);
  AnimatorStateInfo CurrentState(int layer = 0) const;
  /// Whether that state is the current one and has played through once.
  bool HasFinished(std::string_view state, int layer = 0) const;

  /// This animator's behaviours of one class, in the order of the states.
  template <class T>
  std::vector<T*> GetBehaviours() const {
    std::vector<T*> found;
    for (StateBehaviour* behaviour : Behaviours()) {
      if (auto* match = dynamic_cast<T*>(behaviour)) found.push_back(match);
    }
    return found;
  }

  template <class T>
  T* GetBehaviour() const {
    const auto found = GetBehaviours<T>();
    return found.empty() ? nullptr : found.front();
  }

 protected:
  void OnDisable() override;
  void Advance(float seconds) override;

 private:
  class Machine;

  /// Made on first use; null with no controller.
  Machine* GetMachine() const;
  std::vector<StateBehaviour*> Behaviours() const;

  std::shared_ptr<AnimatorController> controller;
  mutable std::shared_ptr<Machine> machine;
};

}  // namespace tarvo
