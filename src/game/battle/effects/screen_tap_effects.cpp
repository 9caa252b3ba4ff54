/*
 * Keeps one particle effect under a touch. Update creates it at the first touch, moves it along,
 * and stops it once no touch is left; later taps reuse it.
 */
#include "game/battle/effects/screen_tap_effects.h"

#include "engine/input/input.h"
#include "engine/particles/particle_system.h"
#include "engine/render/camera.h"

namespace tarvo {
namespace {

const RegisterComponent<ScreenTapEffects> REGISTRATION("ScreenTapEffects");

}  // namespace

void ScreenTapEffects::Describe(Fields& fields) {
  fields.Required("TapEffectCamera", tapEffectCamera);
  fields.Required("TapEffectTemplate", tapEffectTemplate);
}

void ScreenTapEffects::Update() {
  constexpr float EFFECT_TO_SCREEN_DISTANCE = 100;
  if (Input::Touches().empty()) return StopEffect();
  if (!activeTap) activeTap = Instantiate(tapEffectTemplate, &GetNode());
  // The last touch in the list leads, and the third coordinate sets the depth at which the effect
  // is placed.
  const Vec3 screenPoint(Input::Touches().back().Position, EFFECT_TO_SCREEN_DISTANCE);
  activeTap->GetNode().SetPosition(tapEffectCamera->ScreenToWorldPoint(screenPoint));
  if (!activeTap->IsPlaying()) activeTap->Play();
}

void ScreenTapEffects::StopEffect() {
  if (activeTap && activeTap->IsPlaying()) activeTap->Stop();
}

}  // namespace tarvo
