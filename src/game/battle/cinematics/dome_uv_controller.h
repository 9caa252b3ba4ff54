#pragma once

#include <memory>

#include "engine/scene/behaviour.h"

namespace tarvo {

class Material;
class MeshRenderer;

/// A dome behind a character, whose two textures scroll while it is shown. It starts hidden.
class DomeUVController : public Component {
 public:
  static constexpr std::string_view FRONT_TEX_NAME = "_FrontTexture";
  static constexpr std::string_view BACK_TEX_NAME = "_BackTexture";

  /// The speeds are in texture units a second.
  void EnableDome(std::shared_ptr<Material> material, Vec2 frontSpeed, Vec2 backSpeed);
  void DisableDome();

 private:
  void OnCreate() override;
  void Update() override;

  Vec2 UVParamsFront{0};
  Vec2 UVParamsBack{0};
  Handle<MeshRenderer> meshRenderer;
};

}  // namespace tarvo
