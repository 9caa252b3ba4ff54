/*
 * Switches between the arena's view and a character's close-up. With the main camera, the
 * character's driver nodes are handed to `CameraManager` and taken back afterwards. With the
 * cinematic camera, its viewport either jumps to full width or wipes across the screen in a
 * routine, and the arena cameras are switched once the change is complete. An animation test takes
 * the main-camera path whatever the caller asks.
 */
#include "engine/render/camera.h"
#include "game/battle/camera/camera_manager.h"
#include "game/battle/character/battle_character_controller.h"
#include "game/battle/cinematics/cinematic_underlay_screen.h"
#include "game/battle/cinematics/skill_cut_scene_controller.h"
#include "game/battle/director/battle_manager.h"
#include "game/shell/controls/tooltip_component.h"

namespace tarvo {
namespace {

bool IsAnimationTest() {
  return BattleManager::instance()->BattleMode == BattleMode::AnimationTest;
}

void ShowArenaView(bool isShown) {
  if (isShown) {
    CameraManager::instance()->ActivateCurrentCamera(true);
  } else {
    CameraManager::instance()->DeactivateCurrentCamera(true);
  }
}

// A tip is not read over a character's close-up: the bubbles wait until the stage is back.
[[maybe_unused]] const bool TIPS_GIVE_WAY = [] {
  TooltipComponent::IsStageInCloseUp = [] {
    // Tips may be asked about outside a battle, so the manager's existence is checked before its
    // instance is used.
    if (!BattleManager::exists()) return false;
    return std::ranges::any_of(std::array{0, 1}, [](int side) {
      const BattleCharacterController* character = BattleManager::instance()->GetBattleController(side);
      return character && character->CinematicCamera && character->CinematicCamera->IsEnabled();
    });
  };
  return true;
}();

}  // namespace

void BattleCharacterController::SetSuperTransitions(const BattleCharacterParameters& characterParams) {
  if (!Definition) return;
  if (const Node* intro = Definition->cutScenes.superIntro) {
    CutSceneAnimations.superIntro = Instantiate(*intro, &GetNode());
    auto* cutScene = CutSceneAnimations.superIntro->Get<SkillCutSceneController>();
    // Only the intro is given the definition and battle parameters; the outro is just instantiated
    // under this node.
    if (cutScene) cutScene->Setup(*Definition, characterParams);
  }
  if (const Node* outro = Definition->cutScenes.superOutro) {
    CutSceneAnimations.superOutro = Instantiate(*outro, &GetNode());
  }
}

void BattleCharacterController::EnableAnimatedCamera(bool animateTransition, bool useMainCamera,
                                                     bool useUnderlay) {
  // Both wipes write the same viewport, so a running one must end before the view is set again.
  camAnimRoutine.Stop();
  if (useMainCamera || IsAnimationTest()) {
    CameraManager::instance()->SetDriver(CameraTransDriver, CameraFieldOfViewDriver, 0);
    return;
  }
  if (!CinematicCamera) return;

  CinematicCamera->SetEnabled(true);
  if (CinematicUnderlay) CinematicUnderlay->SetActive(useUnderlay);
  if (animateTransition) {
    camAnimRoutine = StartRoutine(AnimateCameraTransition(true, {}));
  } else {
    // An earlier wipe out has left the view off the screen.
    CinematicCamera->Viewport.x = 0;
    CinematicCamera->Viewport.width = 1;
    ShowArenaView(false);
  }
}

void BattleCharacterController::DisableAnimatedCamera(bool animateTransition, bool useMainCamera,
                                                      AnimateCameraCallback callback) {
  camAnimRoutine.Stop();
  const bool steersMainCamera = useMainCamera || IsAnimationTest();
  // The drivers are released only while they are still this character's; another character may
  // have taken the main camera since.
  if (steersMainCamera && CameraManager::instance()->TransDriver == CameraTransDriver) {
    CameraManager::instance()->SetDriver(nullptr, nullptr, 0);
  }
  if (steersMainCamera || !CinematicCamera) {
    if (callback) callback();
    return;
  }

  // The callback is moved into `finish`, so the early exit above has to use it first. The handles
  // are tested again because a wipe ends some frames later.
  const auto finish = [this, callback = std::move(callback)] {
    if (CinematicCamera) CinematicCamera->SetEnabled(false);
    if (CinematicUnderlay) CinematicUnderlay->SetActive(false);
    if (callback) callback();
  };
  if (animateTransition) {
    camAnimRoutine = StartRoutine(AnimateCameraTransition(false, finish));
  } else {
    ShowArenaView(true);
    finish();
  }
}

Routine BattleCharacterController::AnimateCameraTransition(bool intro, AnimateCameraCallback callback) {
  // The viewport's x and width. It comes in from the character's side, and goes out towards the other.
  const Vec2 left(0, 0), right(1, 1), centre(0, 1);
  // For a character on the left, the intro keeps x at 0 and widens from 0 to 1, and the outro
  // moves x from 0 to 1 at full width. On the right, the intro moves x from 1 to 0 at full width,
  // and the outro narrows to 0.
  const Vec2 start = !intro ? centre : PlayerSideLeft ? left : right;
  const Vec2 end = intro ? centre : PlayerSideLeft ? right : left;
  const float duration = intro ? CINEMATIC_TRANSITION_IN_TIME : CINEMATIC_TRANSITION_OUT_TIME;
  const auto show = [this](Vec2 span) {
    if (!CinematicCamera) return;
    CinematicCamera->Viewport.x = span.x;
    CinematicCamera->Viewport.width = span.y;
  };

  for (float t = 0; t < 1;) {
    show(Lerp(start, end, t));
    // A frame of 0.02 seconds adds 0.2 to an intro of 0.1 seconds, so it takes about five frames.
    t += Time::DeltaTime() / duration;
    co_await NextFrame();
  }
  // The loop shows only values of t below 1, so the exact end position is set here.
  show(end);
  // The arena is switched before the callback, which on the way out disables the cinematic camera.
  if (!IsAnimationTest()) ShowArenaView(!intro);
  if (callback) callback();
}

}  // namespace tarvo
