#pragma once

#include <deque>

#include "engine/scene/behaviour.h"

namespace tarvo {

class Image;

/// A health bar of two layers: the top one shows a hit at once, and the bottom one drains after it and so
/// leaves a trail. A change is a signed fraction of full health; each layer plays its changes one by one.
class BattleHealthBar : public Component {
 public:
  static constexpr float DEFAULT_HEALTH_BAR_SPEED = 0.3f;

  /// The layer that a layer's routine drives. Not the HUD's `HealthBarLayer`, which says what a change moves.
  enum class HealthBarLayer { Top, Bottom };

  void Describe(Fields& fields) override;

  void Initialize(float startingPercent);
  /// Moves both layers at once, and the goals of the changes under way with them.
  void UpdateHealthImmediate(float change);
  void SetHealth(float change);
  void SetHealthTop(float change) { Enqueue(HealthBarLayer::Top, change); }
  void SetHealthBottom(float change) { Enqueue(HealthBarLayer::Bottom, change); }
  float BarPercentTop() const;
  float BarPercentBot() const;

 private:
  struct Layer {
    Handle<Image> image;
    /// Fill per second; with none the layer jumps.
    float speed = 0;
    float delayMS = 0;
    std::deque<float> changes = {};
    /// The goal of the change under way. It may lie beyond the ends of the bar.
    float target = 1;
    RoutineHandle routine = {};
  };

  Layer& LayerOf(HealthBarLayer layer) { return layer == HealthBarLayer::Top ? top : bottom; }
  void Enqueue(HealthBarLayer layer, float change);
  Routine PlayChanges(HealthBarLayer layer);

  Layer top;
  Layer bottom{.image = nullptr, .speed = DEFAULT_HEALTH_BAR_SPEED, .delayMS = 250};
};

}  // namespace tarvo
