#pragma once

#include <functional>

#include "engine/scene/behaviour.h"

namespace tarvo {

/// On a screen's root, beside an animator and a `GenericAnimationCallback`: plays the screen in and out.
/// An action runs at the next state exit that the animator reports, unless a later call replaces it.
class ScreenTransitionController : public Component {
 public:
  static constexpr std::string_view TRANSITION_TOGGLE = "IsTransitionOn";

  bool HasController() const;
  void TransitionIn(std::function<void()> onEnd = {}) { Play(true, std::move(onEnd)); }
  void TransitionOut(std::function<void()> onEnd) { Play(false, std::move(onEnd)); }

 protected:
  void OnCreate() override;

 private:
  void Play(bool isOn, std::function<void()> onEnd);

  std::function<void()> onTransitionEnd;
};

}  // namespace tarvo
