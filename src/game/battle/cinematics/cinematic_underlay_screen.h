#pragma once

#include "game/shell/screens/tarvo_screen.h"

namespace tarvo {

class ParticleSystem;

/// What covers the screen behind one character's cinematic camera. The director opens one for each side, and
/// the character switches it.
class CinematicUnderlayScreen : public TarvoScreen {
 public:
  void Describe(Fields& fields) override;
  void SetActive(bool active);

 protected:
  Routine Init(ScreenOptions options) override;

 private:
  Handle<ParticleSystem> mainParticleSystem;
};

}  // namespace tarvo
