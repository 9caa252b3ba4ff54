#pragma once

#include "engine/anim/state_behaviour.h"

namespace tarvo {

class BattleCharacterController;

/// Shows a part of its state through the camera move of the character's own clip, with the key light
/// following the camera.
class CinematicAnimationBehaviour : public StateBehaviour {
 public:
  /// The animation test bed's switch. A cinematic that has started still ends.
  static bool& AllowCinematicAnimations();

  void Describe(Fields& fields) override;
  void OnStateEnter(Animator& animator, const AnimatorStateInfo& state) override;
  void OnStateUpdate(Animator& animator, const AnimatorStateInfo& state) override;
  void OnStateExit(Animator& animator, const AnimatorStateInfo& state) override;

 private:
  void StartIfDue(const AnimatorStateInfo& state);
  void StartAnimation();
  void EndAnimation();

  /// When false, it plays only in the animation test.
  bool enabledInGame = true;
  bool useMainCamera = false;
  /// Normalized times. An end of 0 or less never comes.
  float startRatio = 0.1f;
  float endRatio = 0.9f;
  /// Whether leaving the state ends it.
  bool disableOnEnd = true;
  /// Fades the HUD out meanwhile.
  bool useCinematicOverlay = false;
  bool useCinematicUnderlay = true;
  bool animateCameraIn = true;
  bool animateCameraOut = true;

  Handle<BattleCharacterController> bcc;
  bool started = false;
  bool ended = false;
};

}  // namespace tarvo
