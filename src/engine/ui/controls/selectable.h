#pragma once

#include "engine/ui/draw_state.h"
#include "engine/ui/pointer_event.h"

namespace tarvo {

/// Base of the controls. It sinks while it is pressed and is dimmed while it is not interactable.
class Selectable : public Component, public PressListener, public DrawModifier {
 public:
  void Describe(Fields& fields) override;

  /// Its own flag.
  bool IsInteractable() const { return interactable; }
  void SetInteractable(bool value) { interactable = value; }
  /// Its own flag and those of the canvas groups above it.
  bool CanInteract() const;
  bool IsPressed() const { return pressCount > 0; }

  /// Gives it the keyboard.
  void Select();
  virtual void OnSelect() {}
  virtual void OnDeselect() {}

  void OnPointerDown(PointerEvent& pointer) override;
  void OnPointerUp(PointerEvent& pointer) override;
  void Modify(DrawState& state, const DrawList& list) const override;

 protected:
  /// A subclass that overrides these calls them.
  void OnCreate() override;
  void OnDisable() override;

  bool sinksWhenPressed = true;
  bool dimsWhenDisabled = true;

 private:
  /// From 0 at rest to 1 fully down.
  float Depth() const;

  bool interactable = true;
  int pressCount = 0;
  std::optional<double> releasedAt;
};

}  // namespace tarvo
