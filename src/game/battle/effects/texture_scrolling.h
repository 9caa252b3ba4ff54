// Components that slide the textures of their node's renderer. Speeds are in textures a second.
#pragma once

#include <string_view>
#include <vector>

#include "engine/scene/behaviour.h"

namespace tarvo {

class Material;

/// Scrolls all the surface textures that a mesh's material has, or else its main texture.
class ScrollUV : public Component {
 public:
  void Describe(Fields& fields) override;

  float uSpeed = 0;
  float vSpeed = 0;

 private:
  void Start() override;
  void Update() override;

  Vec2 offset{0};
  std::shared_ptr<Material> mat;
  std::vector<std::string_view> textureNames;
};

/// Scrolls the main texture upwards.
class UVTiling : public Component {
 public:
  void Describe(Fields& fields) override { fields.Optional("tilingSpeed", tilingSpeed); }

 private:
  void Update() override;

  float tilingSpeed = 1;
};

}  // namespace tarvo
