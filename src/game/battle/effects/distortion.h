// Heat haze: surfaces that ripple, and a pass that bends a camera's whole picture by them.
#pragma once

#include <memory>

#include "engine/render/camera.h"
#include "engine/scene/behaviour.h"

namespace tarvo {

class Material;
class Renderer;

/// Wears one material for the camera named "Main Camera", and a scrolling one for "EffectCamera".
class DistortionObject : public Component {
 public:
  void Describe(Fields& fields) override;

 private:
  void OnCreate() override;
  void OnWillRender(const Camera& camera);

  std::shared_ptr<Material> matForMainCam;
  std::shared_ptr<Material> matForEffectCam;
  float tilingSpeed = 1;
  Handle<Renderer> renderer;
};

/// Scrolls the ripples of its renderer's material, which is `DistortionMaterial` unless it has ripples
/// already.
class HeatDistortionObject : public Component {
 public:
  void Describe(Fields& fields) override;

 private:
  void OnCreate() override;
  void Update() override;

  std::shared_ptr<Material> distortionMaterial;
  Vec2 distortionMoveSpeed{1};
  std::shared_ptr<Material> distortionMaterialInstance;
  Vec2 currentDistortionTextureOffset{0};
};

/// Bends the picture of its node's camera by what `effectCamera` sees.
class SpaceDistortion : public Component, public ImageEffect {
 public:
  void Describe(Fields& fields) override;
  void OnRenderImage(const RenderTexture& source, RenderTexture& destination) override;

 private:
  void Start() override;

  Handle<Camera> effectCamera;
  std::shared_ptr<Material> screenMat;
  int renderTextureWidth = 512;
  int renderTextureHeight = 512;
};

}  // namespace tarvo
