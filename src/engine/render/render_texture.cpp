/*
 * Manages a texture that can be drawn into, together with the framebuffers and renderbuffers this
 * takes. Device objects are made when first needed, which is why the const methods change mutable
 * members. Drawing goes either straight into the texture through BindTarget, or into a
 * multisampled companion that Resolve copies over. Several methods leave their own framebuffer
 * bound, so callers must bind the target they want afterwards.
 */
#include "engine/render/render_texture.h"

#include <GLES3/gl3.h>

#include "engine/render/gl/gl_device.h"
#include "engine/render/graphics.h"

namespace tarvo {
namespace {

/// The least that OpenGL ES 3.0 guarantees.
constexpr int SAMPLES = 4;

void BlitFramebuffer(const Rect& from, const Rect& to) {
  const glm::ivec4 source(from.Min(), from.Max());
  const glm::ivec4 target(to.Min(), to.Max());
  // The scissor test would also clip a blit. It stays off afterwards.
  glDisable(GL_SCISSOR_TEST);
  glBlitFramebuffer(source.x, source.y, source.z, source.w, target.x, target.y, target.z, target.w,
                    GL_COLOR_BUFFER_BIT, from.Size() == to.Size() ? GL_NEAREST : GL_LINEAR);
}

}  // namespace

bool RenderTexture::IsSupported(ColorFormat format) {
  // Rgba is accepted without asking the device, so the answer is also true when no graphics
  // context is attached.
  return format == ColorFormat::Rgba || (Graphics::IsAttached() && !GlDevice::IsSoftware());
}

RenderTexture::RenderTexture(int textureWidth, int textureHeight, ColorFormat textureFormat)
    : Texture(textureWidth, textureHeight), colorFormat(textureFormat) {}

void RenderTexture::Clear(Color color) {
  if (!Graphics::IsAttached()) return;
  BindTarget(false);
  GlDevice::Clear(Area(), color, true);
}

void RenderTexture::Release() {
  // The framebuffer must go along with the texture: BindTarget attaches the texture only when it
  // creates a framebuffer, so one that was kept would never get the new texture.
  for (GlObject* part :
       {&framebuffer, &depth, &multisampled, &multisampledColor, &multisampledDepth, &object}) {
    part->Reset();
  }
}

Picture RenderTexture::ReadPixels() const {
  if (!Graphics::IsAttached()) throw std::runtime_error("Pixels cannot be read without a graphics context");
  Picture image;
  image.Width = Width();
  image.Height = Height();
  image.Pixels.resize(std::size_t{4} * Width() * Height());
  BindTarget(false);
  glReadPixels(0, 0, Width(), Height(), GL_RGBA, GL_UNSIGNED_BYTE, image.Pixels.data());
  // OpenGL delivers the bottom row first, while a Picture stores the top row first.
  FlipRows(image.Pixels, Height());
  return image;
}

std::size_t RenderTexture::MemorySize() const {
  constexpr std::size_t DEPTH_BYTES = 4;
  const std::size_t colorBytes = colorFormat == ColorFormat::Rgba ? 4 : 2;
  // An Rgba texture with depth takes 4 + 4 = 8 bytes per pixel; a multisampled companion adds 4 *
  // (4 + 4) = 32 more. The texture's own colour is counted even before it is uploaded.
  const std::size_t perPixel =
      colorBytes + (depth ? DEPTH_BYTES : 0) + (multisampled ? SAMPLES * (colorBytes + DEPTH_BYTES) : 0);
  return perPixel * Width() * Height();
}

void RenderTexture::BindTarget(bool withDepth) const {
  // The texture needs a name before a framebuffer can refer to it.
  if (!object) Bind();
  if (framebuffer) {
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer.Name());
  } else {
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer.Create());
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, object.Name(), 0);
  }
  // The renderbuffer is attached to whichever framebuffer is bound, so this has to follow the
  // binding above. Once attached, depth stays attached, even for later calls without it.
  if (withDepth && !depth) AttachRenderbuffer(depth, GL_DEPTH_ATTACHMENT, GL_DEPTH_COMPONENT24, 0);
}

void RenderTexture::BindMultisampledTarget() const {
  if (multisampled) {
    glBindFramebuffer(GL_FRAMEBUFFER, multisampled.Name());
    return;
  }
  glBindFramebuffer(GL_FRAMEBUFFER, multisampled.Create());
  AttachRenderbuffer(multisampledColor, GL_COLOR_ATTACHMENT0, InternalFormat(), SAMPLES);
  AttachRenderbuffer(multisampledDepth, GL_DEPTH_ATTACHMENT, GL_DEPTH_COMPONENT24, SAMPLES);
}

void RenderTexture::Resolve(const Rect& area) const {
  BindTarget(false);
  // BindTarget has set both the read and the draw framebuffer, so the read side is replaced only
  // after it. Source and target area are the same because OpenGL ES cannot scale or move a
  // multisampled blit.
  glBindFramebuffer(GL_READ_FRAMEBUFFER, multisampled.Name());
  BlitFramebuffer(area, area);
}

void RenderTexture::CopyPixels(const Rect& from, const Rect& to) const {
  GLint target = 0;
  // The caller's target is noted first, because BindTarget replaces the draw binding as well as
  // the read binding.
  glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &target);
  BindTarget(false);
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, static_cast<GLuint>(target));
  BlitFramebuffer(from, to);
}

void RenderTexture::UseMipmaps(bool use) const {
  Bind();
  // The levels are computed from the picture as it is now; after further drawing this must be
  // called again to bring them up to date.
  if (use) glGenerateMipmap(GL_TEXTURE_2D);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, use ? GL_LINEAR_MIPMAP_NEAREST : GL_LINEAR);
}

void RenderTexture::Upload() const {
  const bool isRgba = colorFormat == ColorFormat::Rgba;
  // Four bytes per pixel are enough for RGB input too, including the padding of rows to 4 bytes:
  // at a width of 5, a row takes 15 bytes, padded to 16, and 20 are there.
  const std::vector<std::uint8_t> zeros(std::size_t{4} * Width() * Height());
  glTexImage2D(GL_TEXTURE_2D, 0, static_cast<GLint>(InternalFormat()), Width(), Height(), 0,
               isRgba ? GL_RGBA : GL_RGB, GL_UNSIGNED_BYTE, zeros.data());
  // The default filter expects mipmaps, and with only level 0 present the texture would be
  // incomplete.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
}

unsigned RenderTexture::InternalFormat() const {
  return colorFormat == ColorFormat::Rgba ? GL_RGBA8 : GL_RGB565;
}

void RenderTexture::AttachRenderbuffer(GlObject& buffer, unsigned attachment, unsigned storage,
                                       int samples) const {
  glBindRenderbuffer(GL_RENDERBUFFER, buffer.Create());
  glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, storage, Width(), Height());
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, attachment, GL_RENDERBUFFER, buffer.Name());
  // New renderbuffer storage has undefined contents, so depth is cleared before the first test
  // against it.
  if (attachment == GL_DEPTH_ATTACHMENT) GlDevice::Clear(Area(), std::nullopt, true);
}

}  // namespace tarvo
