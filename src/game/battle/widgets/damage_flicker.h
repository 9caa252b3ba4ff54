#pragma once

#include <array>

#include "engine/scene/behaviour.h"

namespace tarvo {

class Animator;

/// Flashes the edges of the screen when a character is hit: the harder the local player is hit, the stronger.
class DamageFlicker : public Component {
 public:
  static constexpr std::string_view FLICKER_STATE_START = "Flicker Start";

  void Describe(Fields& fields) override;
  /// `dmgPercent` is a signed fraction of full health.
  void OnHitFlicker(bool isPlayerOne, float dmgPercent);
  void PauseFlicker(bool isPaused);

 private:
  void OnCreate() override;
  Animator* FlickerFor(bool isPlayerOne, float dmgPercent) const;
  std::array<Animator*, 4> Flickers() const;

  Handle<Animator> damageFlickerHigh;
  Handle<Animator> damageFlickerMed;
  Handle<Animator> damageFlickerLow;
  Handle<Animator> opponentFlicker;
};

}  // namespace tarvo
