#pragma once

#include "engine/render/camera.h"
#include "game/battle/battle_mode.h"

namespace tarvo {

/// The set-up of one camera. Position and rotation are local.
struct CameraParameters {
  CameraParameters() = default;
  /// The arena camera of a battle in that mode.
  explicit CameraParameters(BattleMode mode);

  void Describe(Fields& fields);

  Vec3 position{0};
  Vec3 rotation{0};
  float fov = 35;
  float nearPlane = 0.3f;
  float farPlane = 1000;
  Rect viewportRect{0, 0, 1, 1};
  LayerSet cullingMask;
  bool orthographic = false;
  float orthographicSize = 0;
  CameraClearFlags clearFlags = CameraClearFlags::Skybox;
  int Depth = -1;
  Color BackgroundColor = Color::Black();
};

/// The same settings, authored on a camera's node.
class CameraParametersComp : public Component {
 public:
  static constexpr Rect ANIM_TEST_VP_RECT{0, 0, 1, 1};
  /// Reaches past the top, so that the arena fills the upper part of a portrait screen.
  static constexpr Rect ANIM_BATTLE_VP_RECT{0, 0.63f, 1, 1};

  void Describe(Fields& fields) override;

  CameraParameters CreateCameraParameters(bool animTest) const;

 private:
  CameraParameters parameters;
};

}  // namespace tarvo
