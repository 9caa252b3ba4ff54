// Small movements that need no animator. They run on unscaled time.
#pragma once

#include "engine/ui/draw_state.h"

namespace tarvo {

/// Fades, grows and slides its branch into place each time it is shown. For the eye only: the branch can be
/// tapped at its final place from the start.
class EaseIn : public Component, public DrawModifier {
 public:
  void Describe(Fields& fields) override;
  void Modify(DrawState& state, const DrawList& list) const override;

 protected:
  void OnEnable() override;

 private:
  float duration = 0.22f;
  float delay = 0;
  float fromScale = 0.85f;
  Vec2 fromOffset{0};
  double shownAt = 0;
};

/// Lets its branch swell and bob without end, to draw the eye.
class Pulse : public Component, public DrawModifier {
 public:
  void Describe(Fields& fields) override;
  void Modify(DrawState& state, const DrawList& list) const override;

 private:
  float period = 1.4f;
  float swell = 0.04f;
  Vec2 bob{0};
};

/// Turns its node clockwise without end.
class Spin : public Component {
 public:
  void Describe(Fields& fields) override;

 protected:
  void Update() override;

 private:
  float degreesPerSecond = 360;
};

}  // namespace tarvo
