/*
 * Picks the camera for the platform: the landscape one on a console, the mobile one everywhere
 * else.
 */
#include "game/battle/camera/arena_camera_reference.h"

#include "engine/render/camera.h"
#include "game/shell/app_state.h"

namespace tarvo {
namespace {

const RegisterComponent<ArenaCameraReference> REGISTRATION("ArenaCameraReference");

}  // namespace

void ArenaCameraReference::Describe(Fields& fields) {
  fields.Required("_mainMobileCam", mainMobileCam);
  fields.Optional("_mainLandscapeCam", mainLandscapeCam);
}

Camera* ArenaCameraReference::MainCam() const {
  const auto game = AppState::instance();
  const bool isConsole = game && game->platform() == AppState::Platform::Console;
  // The landscape camera is optional, so a console falls back to the mobile one, which an arena
  // must have.
  return isConsole && mainLandscapeCam ? mainLandscapeCam : mainMobileCam;
}

}  // namespace tarvo
