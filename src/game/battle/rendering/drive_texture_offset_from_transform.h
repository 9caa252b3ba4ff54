#pragma once

#include "engine/scene/behaviour.h"

namespace tarvo {

class Material;
class Renderer;

/// Moves a texture of a renderer's own material by the local x and y of a node.
class DriveTextureOffsetFromTransform : public Component {
 public:
  void Describe(Fields& fields) override;

 private:
  void Start() override;
  void Update() override;

  Handle<Renderer> drivenRenderer;
  std::string texturePropertyName;
  Handle<Node> sourceTransform;
  std::shared_ptr<Material> material;
};

}  // namespace tarvo
