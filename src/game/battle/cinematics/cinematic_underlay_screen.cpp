/*
 * Switches the canvas camera, the node and the main particle system on or off together; a canvas
 * without a camera is accepted, but the particle system is required.
 */
#include "game/battle/cinematics/cinematic_underlay_screen.h"

#include "engine/particles/particle_system.h"
#include "engine/render/camera.h"
#include "engine/ui/canvas.h"

namespace tarvo {

const RegisterComponent<CinematicUnderlayScreen> REGISTRATION("CinematicUnderlayScreen");

void CinematicUnderlayScreen::Describe(Fields& fields) {
  TarvoScreen::Describe(fields);
  fields.Required("mainParticleSystem", mainParticleSystem);
}

Routine CinematicUnderlayScreen::Init(ScreenOptions /*options*/) {
  co_await NextFrame();
}

void CinematicUnderlayScreen::SetActive(bool active) {
  if (Camera* camera = ScreenCanvas()->GetCamera()) camera->SetEnabled(active);
  // Done before the particles are played, so that Play comes when the node is already active.
  GetNode().SetActive(active);
  if (active) {
    mainParticleSystem->Play();
  } else {
    mainParticleSystem->Stop();
  }
}

}  // namespace tarvo
