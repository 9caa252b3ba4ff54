// Small components that hide or remove their node under fixed conditions.
#pragma once

#include "engine/scene/behaviour.h"

namespace tarvo {

/// Stays hidden while the main tutorial runs.
class DisableOnTutorial : public Component {
 protected:
  void OnEnable() override;
};

/// Marks what a demonstration build would hide.
class DisableOnDemo : public Component {};

/// Removes what only a developer should see.
class DebugModeOnly : public Component {
 protected:
  void OnCreate() override { GetNode().Destroy(); }
};

class DeactivateOnAwake : public Component {
 protected:
  void OnCreate() override { GetNode().SetActive(false); }
};

/// Hides its node when a finger is lifted anywhere.
class DisableOnNextClick : public Component {
 public:
  void Describe(Fields& fields) override;

  /// Spares the very next touch event, whatever its phase.
  void Exposed_SkipNextClick() { skipNext = true; }

 protected:
  void Update() override;
  void OnDisable() override;

 private:
  bool disableOnDisableEvent = false;  // Stays hidden after it was hidden through a parent.
  bool skipNext = false;
};

}  // namespace tarvo
