/*
 * Spawns confetti and firework trails over the result screen, each after its own delay. Nothing
 * plays when the screen opens: whoever shows it must call `StartVfx`, from which the delays are
 * counted.
 */
#include "game/battle/results/victory_vfx_screen.h"

#include "engine/render/camera.h"
#include "engine/ui/canvas.h"
#include "game/battle/effects/move_particle_to_position.h"

namespace tarvo {

const RegisterComponent<VictoryVfxScreen> REGISTRATION("VictoryVfxScreen");

void VictoryVfxScreen::Firework::Describe(Fields& fields) {
  fields.Optional("delay", delay);
  fields.Required("startPos", startPos);
  fields.Required("endPos", endPos);
}

void VictoryVfxScreen::Describe(Fields& fields) {
  TarvoScreen::Describe(fields);
  fields.Required("fireworkTrailTemplate", fireworkTrailTemplate);
  fields.Required("confettiTemplate", confettiTemplate);
  fields.Required("confettiPos", confettiPos);
  fields.Optional("confettiDelay", confettiDelay);
  fields.Optional("fireworks", fireworks);
}

Routine VictoryVfxScreen::Init(ScreenOptions /*options*/) {
  co_await NextFrame();
}

void VictoryVfxScreen::StartVfx() {
  CallAfter(confettiDelay, [this] { SpawnConfetti(); });
  for (const Firework& firework : fireworks) {
    // The firework is captured by value, so the delayed call does not depend on the loop's
    // reference or on the list staying unchanged.
    CallAfter(firework.delay, [this, firework] { Launch(firework); });
  }
}

void VictoryVfxScreen::SpawnConfetti() {
  Node& confetti = Instantiate(*confettiTemplate, &GetNode());
  const int layer = Layers::Named("OverlayVfx");
  confetti.SetLayerRecursively(layer);
  // The confetti and all its children move to this layer, and the canvas camera draws them only if
  // its mask includes it.
  ScreenCanvas()->GetCamera()->CullingMask.Add(layer);
  confetti.SetPosition(confettiPos->Position());
}

void VictoryVfxScreen::Launch(const Firework& firework) {
  // Below the canvas, so that it is measured in canvas units and only this overlay's camera draws it.
  Node& trail = Instantiate(*fireworkTrailTemplate, &GetNode());
  if (auto* mover = trail.Get<MoveParticleToPosition>()) {
    // The positions are read at launch, not when the delay began. A trail without the mover stays
    // where it was created.
    mover->Init(firework.startPos->Position(), firework.endPos->Position());
  }
}

}  // namespace tarvo
