#pragma once

#include "engine/scene/behaviour.h"

namespace tarvo {

class Image;
class Material;
class Renderer;

/// Copies `value`, which clips can animate, into a float of a renderer's or an image's own material.
class AnimateMaterialPropertyFloat : public Component {
 public:
  void Describe(Fields& fields) override;

 private:
  void OnCreate() override;
  void Update() override;

  float value = 0;
  std::string propertyName;
  Handle<Renderer> rendererWithMaterial;
  Handle<Image> imageWithMaterial;

  std::shared_ptr<Material> material;
  float lastValue = 0;
};

}  // namespace tarvo
