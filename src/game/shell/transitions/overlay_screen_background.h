#pragma once

#include <memory>

#include "engine/render/camera.h"
#include "engine/render/render_texture.h"
#include "engine/scene/behaviour.h"
#include "game/shell/screens/screen_names.h"

namespace tarvo {

class Material;
class Shader;

/// On the UI camera: while it is enabled it keeps a copy of the camera's picture, which it can then blur.
/// `TarvoScreen` drives it to get the still behind an overlay.
class OverlayScreenBackground : public Component, public ImageEffect {
 public:
  static constexpr int MAX_SHADER_LOD = 700;

  static RenderTexture::ColorFormat GetRenderTextureFormat();

  void Describe(Fields& fields) override;

  /// The one texture that all screens share, made on first use.
  const std::shared_ptr<RenderTexture>& BackgroundRenderTexture();
  /// Blurs the texture in place, then raises `OnSnapshotDone`.
  void ApplyShaderToTexture(RenderTexture& source);
  void OnRenderImage(const RenderTexture& source, RenderTexture& destination) override;

  ScreenNames SnapshotScreenOwner = ScreenNames::None;
  Event<> OnSnapshotDone;

 private:
  static std::shared_ptr<RenderTexture> NewTexture();
  /// With this component's values; null without a shader.
  const Material* BlurMaterial();

  std::shared_ptr<Shader> overlayBackgroundShader;
  float saturation = 1;
  float contrast = 1;
  float blur = 0;
  float levelDark = 1;
  float levelLight = 1;
  Color colorOverlay;
  bool debug = false;

  std::shared_ptr<Material> overlayBackgroundMaterial;
  std::shared_ptr<RenderTexture> backgroundRenderTexture;
  std::shared_ptr<RenderTexture> cachedTransferTexture;
};

}  // namespace tarvo
