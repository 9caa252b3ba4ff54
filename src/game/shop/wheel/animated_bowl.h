#pragma once

#include "engine/scene/behaviour.h"

namespace tarvo {

class Animator;

/// A bowl of the prize-wheel scene whose animators follow one wanted state, the bool "Open". The scene's own
/// animations and controls set it.
class AnimatedBowl : public Component {
 public:
  static constexpr const char* OPEN_TRIGGER_NAME = "Open";

  void Describe(Fields& fields) override;

  /// These set the animators' bool at once, leaving the wanted state alone.
  void Open();
  void Close();

  bool open = false;

 protected:
  void OnCreate() override;
  void Update() override;

 private:
  void SetAll(bool value);

  std::vector<Handle<Animator>> animators;
  bool openOnCreate = false;
  bool lastOpen = false;
};

/// Marks the bowl of a prize-wheel boat; it has no behaviour of its own.
class FortuneWheelBowl : public Component {};

}  // namespace tarvo
