#pragma once

#include <optional>
#include <vector>

#include "engine/anim/curve.h"
#include "engine/scene/behaviour.h"

namespace tarvo {

class GemRenderer;

/// Brings the visible part of a gem or power gem to life: it glides after its cell, squashes on landing,
/// pulses, and flashes before it bursts. It moves only its own node, and nothing waits for it. Lengths are in
/// cells.
class GemMotion : public Component {
 public:
  void Describe(Fields& fields) override;

  /// Back to rest.
  void Reset();
  /// The view has jumped down by that much; the picture follows.
  void Trail(float distance) { lag += distance; }
  /// Squashes as soon as the picture has caught up.
  void Land() { isLandingDue = true; }
  /// A short, bright swell, for a gem that has become something else.
  void Pop() { popTime = 0; }
  void BurstIn(float seconds) { secondsToBurst = seconds; }

  Vec2 Size{1};
  bool IsPulsing = false;

 private:
  void LateUpdate() override;
  void Advance(float deltaTime);
  void Apply();

  std::vector<Handle<GemRenderer>> renderers;
  float glideSpeed = 30;
  // What is added to the size, over seconds.
  Curve squash;
  Curve pop;
  Curve pulse;
  /// The flash over the seconds since a pop, and over those left until a burst.
  Curve popFlash;
  Curve burstFlash;
  /// How much larger it is at a full flash.
  float burstSwell = 0;

  float lag = 0;
  bool isLandingDue = false;
  std::optional<float> squashTime;
  std::optional<float> popTime;
  std::optional<float> secondsToBurst;
};

}  // namespace tarvo
