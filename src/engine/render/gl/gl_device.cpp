/*
 * Changes the state of the current OpenGL context directly and keeps no copy, so a setting holds
 * until a later call replaces it. Clear sets the clip rectangle as well and leaves it in force for
 * the draws that follow.
 */
#include "engine/render/gl/gl_device.h"

#include <GLES3/gl3.h>

#include "base/strings.h"

namespace tarvo {
namespace {

void Switch(GLenum capability, bool on) {
  if (on) {
    glEnable(capability);
  } else {
    glDisable(capability);
  }
}

/// Fragments are premultiplied. Light that is added or multiplied in leaves the target's alpha as it is.
void SetBlend(BlendMode mode) {
  Switch(GL_BLEND, mode != BlendMode::Opaque);
  switch (mode) {
    case BlendMode::Opaque:
      break;
    case BlendMode::Alpha:
      glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
      break;
    case BlendMode::Additive:
      glBlendFuncSeparate(GL_ONE, GL_ONE, GL_ZERO, GL_ONE);
      break;
    case BlendMode::Multiply:
      // Gives source * target + target * (1 - alpha): an opaque 0.5 over 0.8 leaves 0.4, and a
      // fully transparent fragment, whose colour is 0, leaves 0.8.
      glBlendFuncSeparate(GL_DST_COLOR, GL_ONE_MINUS_SRC_ALPHA, GL_ZERO, GL_ONE);
      break;
  }
}

}  // namespace

std::string GlDevice::Name() {
  const auto* name = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
  return name ? name : "";
}

bool GlDevice::IsSoftware() {
  const std::string name = ToLower(Name());
  return ContainsText(name, "llvmpipe") || ContainsText(name, "soft");
}

void GlDevice::BindWindow() {
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

void GlDevice::SetViewport(const Rect& area) {
  const glm::ivec4 box(area.Min(), area.Size());
  glViewport(box.x, box.y, box.z, box.w);
}

void GlDevice::SetClip(const Rect& area) {
  // OpenGL rejects a negative width or height, so these become 0, which clips everything away.
  const glm::ivec4 box(area.Min(), glm::max(area.Size(), 0.0f));
  glEnable(GL_SCISSOR_TEST);
  glScissor(box.x, box.y, box.z, box.w);
}

void GlDevice::SetState(const RenderState& state, bool isMirrored) {
  SetBlend(state.Blend);
  Switch(GL_CULL_FACE, state.Cull != CullMode::Off);
  glCullFace(state.Cull == CullMode::Front ? GL_FRONT : GL_BACK);
  // A mirroring transform reverses the winding, so the front becomes counterclockwise.
  glFrontFace(isMirrored ? GL_CCW : GL_CW);
  // OpenGL writes no depth while the test is disabled, so a state that only writes enables it and
  // lets every fragment pass.
  Switch(GL_DEPTH_TEST, state.DepthTest || state.DepthWrite);
  glDepthFunc(state.DepthTest ? GL_LEQUAL : GL_ALWAYS);
  glDepthMask(state.DepthWrite);
}

void GlDevice::Clear(const Rect& area, std::optional<Color> color, bool depth) {
  SetClip(area);
  // Clearing obeys the depth mask, which the last draw may have left off.
  glDepthMask(GL_TRUE);
  if (color) glClearColor(color->r, color->g, color->b, color->a);
  glClear((color ? GL_COLOR_BUFFER_BIT : 0) | (depth ? GL_DEPTH_BUFFER_BIT : 0));
}

void GlDevice::ClearAll(Color color) {
  glDisable(GL_SCISSOR_TEST);
  glClearColor(color.r, color.g, color.b, color.a);
  glClear(GL_COLOR_BUFFER_BIT);
}

void GlDevice::Finish() {
  glFinish();
}

}  // namespace tarvo
