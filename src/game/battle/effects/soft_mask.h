#pragma once

#include "engine/scene/behaviour.h"

namespace tarvo {

class Texture;

/// Fades the images on and below its node by the alpha of a texture, if their material can take a mask.
class SoftMask : public Component {
 public:
  static constexpr std::string_view ALPHA_MASK_PROPERTY = "_AlphaMask";
  static constexpr std::string_view MASK_UVS_PROPERTY = "_MaskUVs";

  void Describe(Fields& fields) override;
  /// Gives each image a material of its own. This happens at the start, too.
  void SetMaskOnMaterials();

  /// In fractions of the texture; a change shows after `SetMaskOnMaterials`.
  Vec2 MaskOffset{0};

 private:
  void Start() override { SetMaskOnMaterials(); }

  std::shared_ptr<Texture> softMaskTexture;
};

}  // namespace tarvo
