/*
 * Applies an animation event to the background shown behind a super. The optional reset comes
 * first, then the centre, then the values that the event names, so those land on top of the
 * character's own look. It all goes through the director's background manager, and without a
 * director or a manager the event does nothing.
 */
#include "game/battle/events/types/update_super_background_event_type.h"

#include "engine/render/camera.h"
#include "game/battle/camera/camera_manager.h"
#include "game/battle/character/battle_character_controller.h"
#include "game/battle/cinematics/super_bkgd_manager.h"
#include "game/battle/director/battle_manager.h"
#include "game/battle/events/animation_state_event_controller.h"

namespace tarvo {

void UpdateSuperBackgroundEventType::Describe(Fields& fields) {
  fields.Optional("resetValues", resetValues);
  fields.Optional("useCharacterPosition", useCharacterPosition);
  fields.Optional("useOpponent", useOpponent);
  fields.Optional("jointName", jointName);
  fields.Optional("screenPos", screenPos);
  fields.Optional("brightColor", brightColor);
  fields.Optional("darkColor", darkColor);
  fields.Optional("uvTiling", uvTiling);
  fields.Optional("vortexSpeed", vortexSpeed);
  fields.Optional("spinSpeed", spinSpeed);
  fields.Optional("darkenCenter", darkenCenter);
  fields.Optional("centerContrast", centerContrast);
}

void UpdateSuperBackgroundEventType::Invoke(AnimationStateEventController& controller, int,
                                            const AnimationStateEvent&) const {
  const auto director = BattleManager::instance();
  SuperBkgdManager* background = director ? director->SuperBackground.Get() : nullptr;
  if (!background) return;

  BattleCharacterController* own = controller.Character();
  // Must stay ahead of the updates below: run after them, it would put the definition's values
  // over the ones this event has just set.
  if (resetValues && own && own->Definition) background->Enable(own->Definition->superBackgroundData);
  // An empty centre leaves the old one in place, and the colours and floats below are still
  // applied.
  if (const auto center = FindCenter(own)) background->UpdateCenter(center->x, center->y);

  if (brightColor) background->UpdateColor(SuperBkgdManager::BRIGHT_COLOR, *brightColor);
  if (darkColor) background->UpdateColor(SuperBkgdManager::DARK_COLOR, *darkColor);
  if (uvTiling) {
    background->UpdateFloat(SuperBkgdManager::U_TILE, uvTiling->x);
    background->UpdateFloat(SuperBkgdManager::V_TILE, uvTiling->y);
  }
  if (vortexSpeed) background->UpdateFloat(SuperBkgdManager::VORTEX_SPEED, *vortexSpeed);
  if (spinSpeed) background->UpdateFloat(SuperBkgdManager::SPIN_SPEED, *spinSpeed);
  if (darkenCenter) background->UpdateFloat(SuperBkgdManager::DARKEN_CENTER, *darkenCenter);
  if (centerContrast) background->UpdateFloat(SuperBkgdManager::CENTER_CONTRAST, *centerContrast);
}

std::optional<Vec2> UpdateSuperBackgroundEventType::FindCenter(BattleCharacterController* own) const {
  // With the default of 0.5 by 0.5, an event that names no position moves the centre to the middle
  // of the screen.
  if (!useCharacterPosition) return screenPos;
  if (!own) return std::nullopt;

  BattleCharacterController* target = useOpponent ? BattleManager::instance()->GetOtherCharacter(own) : own;
  const Node* joint = target ? target->GetJoint(jointName, !target->PlayerSideLeft) : nullptr;
  // The owner's cinematic camera takes precedence while it is enabled, even when the joint belongs
  // to the opponent.
  const bool isCinematic = own->CinematicCamera && own->CinematicCamera->IsEnabled();
  const Camera* camera = isCinematic ? own->CinematicCamera : CameraManager::instance()->CurrentCamera;
  if (!joint || !camera) return std::nullopt;

  // Of the camera's whole target, which for the arena's camera is a texture and not the screen.
  const Vec2 inViewport = camera->WorldToViewportPoint(joint->Position());
  // Turns a fraction of the viewport into a fraction of the whole target: with a viewport that
  // starts at (0, 0.5) and has a size of (1, 0.5), the point (0.5, 0.5) becomes (0.5, 0.75).
  return camera->Viewport.Min() + inViewport * camera->Viewport.Size();
}

}  // namespace tarvo
