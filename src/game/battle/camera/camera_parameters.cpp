/*
 * Produces camera settings from fixed arena values or from values authored on a node, and
 * describes both through the same named fields; the viewport is the one part that then depends on
 * the platform or on an animation test.
 */
#include "game/battle/camera/camera_parameters.h"

#include "engine/scene/behaviour.h"
#include "game/shell/app_state.h"

namespace tarvo {
namespace {

const RegisterComponent<CameraParametersComp> REGISTRATION("CameraParametersComp");

}  // namespace

CameraParameters::CameraParameters(BattleMode mode)
    : position(1.85f, 1, 29.3f), rotation(-3, -180, 0), fov(45) {
  for (const char* layer : {"GameBoard1", "GameBoard2", "Characters", "Cinematic"}) {
    cullingMask.Remove(Layers::Named(layer));
  }
  // Only a battle on a mobile platform gets the offset viewport; an animation test, or a run
  // without an `AppState`, keeps the default full rectangle.
  const auto game = AppState::instance();
  if (game && mode != BattleMode::AnimationTest && game->platform() == AppState::Platform::Mobile) {
    viewportRect = CameraParametersComp::ANIM_BATTLE_VP_RECT;
  }
}

void CameraParameters::Describe(Fields& fields) {
  fields.Optional("position", position);
  fields.Optional("rotation", rotation);
  fields.Optional("fov", fov);
  fields.Optional("nearPlane", nearPlane);
  fields.Optional("farPlane", farPlane);
  fields.Optional("viewportRect", viewportRect);
  fields.Optional("cullingMask", cullingMask);
  fields.Optional("orthographic", orthographic);
  fields.Optional("orthographicSize", orthographicSize);
  fields.Optional("clearFlags", clearFlags);
  fields.Optional("Depth", Depth);
  fields.Optional("BackgroundColor", BackgroundColor);
}

CameraParameters CameraParametersComp::CreateCameraParameters(bool animTest) const {
  // Changes a copy, so the authored viewport stays as it was for later calls.
  CameraParameters result = parameters;
  if (animTest || !AppState::instance()) result.viewportRect = ANIM_TEST_VP_RECT;
  return result;
}

void CameraParametersComp::Describe(Fields& fields) {
  parameters.Describe(fields);
}

}  // namespace tarvo
