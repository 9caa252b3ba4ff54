#pragma once

#include "engine/scene/behaviour.h"

namespace tarvo {

class Animator;
class GenericAnimationCallback;

/// A spinner that a screen shows while it waits for the server. It starts hidden.
class LoadingContainer : public Component {
 public:
  static constexpr std::string_view CLOSE_TRIGGER_NAME = "Close";

  void Describe(Fields& fields) override;

  void Show();
  /// After its closing animation, if it has one.
  void Hide();

 protected:
  void OnCreate() override { Initialize(); }

 private:
  void Initialize();

  Handle<Animator> containerAnimator;
  Handle<GenericAnimationCallback> animCallback;
  bool initialized = false;
  bool isClosing = false;
};

}  // namespace tarvo
