/*
 * Plays at most one cinematic for each entry into the state, starting at startRatio and ending at
 * endRatio or when the state is left. The started and ended flags, reset on entry, keep either
 * step from running twice. The start switches to the animated camera, moves the light to the
 * character and may fade the HUD; the end gives the camera back first and leaves light and HUD to
 * a callback.
 */
#include "game/battle/cinematics/cinematic_animation_behaviour.h"

#include "engine/anim/animator.h"
#include "game/battle/character/battle_character_controller.h"
#include "game/battle/director/battle_manager.h"
#include "game/battle/hud/battle_hud.h"

namespace tarvo {
namespace {

const RegisterStateBehaviour<CinematicAnimationBehaviour> REGISTRATION("CinematicAnimationBehaviour");

constexpr float HUD_FADE_OUT_TIME = 0.1f;
constexpr float HUD_FADE_IN_TIME = 0.05f;

struct CinematicSwitch {
  bool IsOn = true;
};

bool IsAnimationTest() {
  return BattleManager::instance()->BattleMode == BattleMode::AnimationTest;
}

BattleHud* FadingHud() {
  return IsAnimationTest() ? nullptr : BattleManager::instance()->Hud.Get();
}

}  // namespace

bool& CinematicAnimationBehaviour::AllowCinematicAnimations() {
  return Engine::Service<CinematicSwitch>().IsOn;
}

void CinematicAnimationBehaviour::Describe(Fields& fields) {
  fields.Optional("enabledInGame", enabledInGame);
  fields.Optional("useMainCamera", useMainCamera);
  fields.Optional("startRatio", startRatio);
  fields.Optional("endRatio", endRatio);
  fields.Optional("disableOnEnd", disableOnEnd);
  fields.Optional("useCinematicOverlay", useCinematicOverlay);
  fields.Optional("useCinematicUnderlay", useCinematicUnderlay);
  fields.Optional("animateCameraIn", animateCameraIn);
  fields.Optional("animateCameraOut", animateCameraOut);
}

void CinematicAnimationBehaviour::OnStateEnter(Animator& animator, const AnimatorStateInfo& state) {
  bcc = animator.GetInParent<BattleCharacterController>();
  started = ended = false;
  // Checked on entry too, so that a startRatio of 0 need not wait for the first update.
  StartIfDue(state);
}

void CinematicAnimationBehaviour::OnStateUpdate(Animator&, const AnimatorStateInfo& state) {
  StartIfDue(state);
  // Comes after the start check, so with the default ratios an update that jumps from 0.05 to 0.95
  // starts and ends the cinematic at once.
  if (started && !ended && endRatio > 0 && state.NormalizedTime >= endRatio) EndAnimation();
}

void CinematicAnimationBehaviour::OnStateExit(Animator&, const AnimatorStateInfo&) {
  if (started && !ended && disableOnEnd) EndAnimation();
}

void CinematicAnimationBehaviour::StartIfDue(const AnimatorStateInfo& state) {
  // While the switch is off nothing is marked as started, so turning it on in the middle of the
  // state starts the cinematic late.
  if (started || state.NormalizedTime < startRatio || !AllowCinematicAnimations()) return;
  if (enabledInGame || IsAnimationTest()) StartAnimation();
}

void CinematicAnimationBehaviour::StartAnimation() {
  // Set before the controller is checked, so a model without one is not tried again on every
  // update.
  started = true;
  if (!bcc) return;
  bcc->EnableAnimatedCamera(animateCameraIn, useMainCamera, useCinematicUnderlay);
  if (bcc->CharacterLightPivot)
    BattleManager::instance()->ReparentCharacterDirectionalLight(*bcc->CharacterLightPivot);
  if (useCinematicOverlay && FadingHud()) FadingHud()->ShowFadeOverlay(HUD_FADE_OUT_TIME, 1);
}

void CinematicAnimationBehaviour::EndAnimation() {
  ended = true;
  if (!bcc) return;
  // Captures copies rather than this, so the callback does not depend on the behaviour or on its
  // flags at the time it runs.
  const auto onCameraBack = [pivot = bcc->CharacterLightPivot, hasFadedHud = useCinematicOverlay] {
    BattleManager& director = *BattleManager::instance();
    // The other character may have taken the light meanwhile.
    const Node* light = director.CharacterDirectionalLight;
    if (light && pivot && light->Parent() == pivot) director.ResetCharacterDirectionalLight();
    if (hasFadedHud && FadingHud()) FadingHud()->HideFadeOverlay(HUD_FADE_IN_TIME, 1);
  };
  bcc->DisableAnimatedCamera(animateCameraOut, useMainCamera, onCameraBack);
}

}  // namespace tarvo
