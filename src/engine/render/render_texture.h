#pragma once

#include "engine/render/picture.h"
#include "engine/render/texture.h"

namespace tarvo {

/// A texture that cameras and full-screen passes draw into. It starts out clear.
class RenderTexture : public Texture {
 public:
  enum class ColorFormat { Rgba, Rgb565 };

  /// Whether the device draws well into that format. Software renderers are slow at 16 bits.
  static bool IsSupported(ColorFormat format);

  RenderTexture(int textureWidth, int textureHeight, ColorFormat textureFormat = ColorFormat::Rgba);

  ColorFormat GetColorFormat() const { return colorFormat; }
  /// All of it, in pixels.
  Rect Area() const { return Rect::FromMinMax(Vec2(0), Size()); }
  /// Clears colour and depth.
  void Clear(Color color);
  /// Frees the device memory; the texture is clear when it is next used.
  void Release();
  /// Throws when there is no graphics context.
  Picture ReadPixels() const;
  std::size_t MemorySize() const override;

  // For the renderer.

  /// Makes this the target of drawing. The depth buffer is made when first asked for.
  void BindTarget(bool withDepth) const;
  /// Makes the multisampled companion the target; `Resolve` brings part of it into this texture.
  void BindMultisampledTarget() const;
  void Resolve(const Rect& area) const;
  /// Copies into the framebuffer that is bound for drawing, scaling if the sizes differ.
  void CopyPixels(const Rect& from, const Rect& to) const;
  /// Smaller levels of the present picture are made and sampled, or no longer.
  void UseMipmaps(bool use) const;

 private:
  void Upload() const override;
  unsigned InternalFormat() const;
  void AttachRenderbuffer(GlObject& buffer, unsigned attachment, unsigned storage, int samples) const;

  ColorFormat colorFormat;
  mutable GlObject framebuffer{GlObject::Kind::Framebuffer};
  mutable GlObject depth{GlObject::Kind::Renderbuffer};
  mutable GlObject multisampled{GlObject::Kind::Framebuffer};
  mutable GlObject multisampledColor{GlObject::Kind::Renderbuffer};
  mutable GlObject multisampledDepth{GlObject::Kind::Renderbuffer};
};

}  // namespace tarvo
