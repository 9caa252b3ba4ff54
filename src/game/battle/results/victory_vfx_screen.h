#pragma once

#include "game/shell/screens/tarvo_screen.h"

namespace tarvo {

/// The confetti and fireworks above a won match's result. It stays until the next primary screen.
class VictoryVfxScreen : public TarvoScreen {
 public:
  void Describe(Fields& fields) override;

  void StartVfx();

 protected:
  Routine Init(ScreenOptions options) override;

 private:
  struct Firework {
    void Describe(Fields& fields);

    float delay = 0;
    Handle<Node> startPos;
    Handle<Node> endPos;
  };

  void SpawnConfetti();
  void Launch(const Firework& firework);

  Handle<Node> fireworkTrailTemplate;
  Handle<Node> confettiTemplate;
  Handle<Node> confettiPos;
  float confettiDelay = 0;
  std::vector<Firework> fireworks;
};

}  // namespace tarvo
