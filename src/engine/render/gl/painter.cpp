/*
 * Draws a camera's picture: the list gathers batches, the joined geometry is uploaded, and the
 * batches are drawn in order, with a second pass for an outline. With smoothing on, the stretch
 * that involves solids goes through a multisampled target and is resolved back, while the rest is
 * drawn straight into the target. Image effects come last and work on copies of the viewport. The
 * camera's uniforms stay in a field for all passes; full-screen draws use uniforms of their own
 * and so leave them intact.
 */
#include "engine/render/gl/painter.h"

#include "engine/os/display.h"
#include "engine/render/camera.h"
#include "engine/render/gl/gl_device.h"
#include "engine/render/light.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/render_texture.h"
#include "engine/scene/node.h"
#include "engine/time/time.h"

namespace tarvo {
namespace {

/// With no light in the scene, things are lit from above the viewer's left shoulder.
const Vec3 DEFAULT_LIGHT_IN_VIEW = glm::normalize(Vec3(-0.45f, 0.65f, -0.6f));

SceneUniforms UniformsWithoutCamera() {
  return {.ScreenSize = Display::Size(), .Time = static_cast<float>(Time::Elapsed())};
}

SceneUniforms UniformsOf(const Camera& camera) {
  const Node& node = camera.GetNode();
  SceneUniforms scene = UniformsWithoutCamera();
  scene.View = camera.ViewMatrix();
  scene.ViewProjection = camera.ProjectionMatrix() * scene.View;
  // The last component tells the cases apart: 0 marks a direction towards the viewer, equal for
  // all points, and 1 marks the eye's position.
  scene.Eye = camera.Orthographic ? Vec4(-node.Forward(), 0) : Vec4(node.Position(), 1);
  // Turned with the camera, so the default light stays over the same shoulder wherever the camera
  // looks.
  scene.ToLight = node.Rotation() * DEFAULT_LIGHT_IN_VIEW;
  if (const Light* light = Light::For(camera.CullingMask)) {
    scene.ToLight = -light->GetNode().Forward();
    scene.LightColor = Vec3(light->Color.ToVec4()) * light->Intensity;
  }
  return scene;
}

std::optional<Color> ClearColorOf(const Camera& camera) {
  return camera.ClearsColor() ? std::optional(camera.BackgroundColor) : std::nullopt;
}

/// From the first solid batch to the last one that a solid may hide. Only these need depth and smoothing.
std::span<const DrawList::Batch> AmongSolids(std::span<const DrawList::Batch> batches) {
  // With no solid batch this is the end, the loop does not run and the span comes out empty.
  const auto first = std::ranges::find_if(batches, &DrawList::Batch::IsSolid);
  auto end = first;
  Rect solidArea;
  for (auto batch = first; batch != batches.end(); ++batch) {
    if (batch->IsSolid) solidArea = Union(solidArea, batch->Area);
    // Whatever lies between two such batches is taken along, to keep the order. A solid, a blended
    // batch elsewhere and then a depth-testing one over the solid give a range of three.
    if (batch->UsesDepth && batch->Area.Overlaps(solidArea)) end = batch + 1;
  }
  return {first, end};
}

}  // namespace

void Painter::Paint(const Camera& camera, RenderTexture& target) {
  const Rect viewport = camera.PixelRect();
  if (viewport.IsEmpty()) return;
  ++Statistics.Cameras;
  list.Gather(camera);
  scene = UniformsOf(camera);
  // Meshes that are drawn from their own buffers add nothing here, so there may be nothing to
  // upload.
  if (!list.Indices().empty()) batchedGeometry.Fill(list.Vertices(), list.Indices());

  const Batches all = list.Batches();
  const Batches solids = AmongSolids(all);
  const bool isMultisampled = MaySmoothEdges && camera.SmoothEdges && !solids.empty();
  const bool keepsDepth = camera.ClearFlags == CameraClearFlags::Nothing;
  // Without smoothing, a camera that clears nothing gets depth even if it has no solids, since
  // what is already there may hide its batches.
  const bool needsDepth = !isMultisampled && (keepsDepth || !solids.empty());
  target.BindTarget(needsDepth);
  GlDevice::Clear(viewport, ClearColorOf(camera), !keepsDepth);
  if (isMultisampled) {
    // The three calls keep the list's order. With solids from 2 to 5 among eight batches, 0 and 1
    // come first, then 2 to 5, then 6 and 7.
    DrawBatches(camera, {all.begin(), solids.begin()}, false);
    DrawMultisampled(camera, target, solids, solids.begin() == all.begin());
    DrawBatches(camera, {solids.end(), all.end()}, false);
  } else {
    DrawBatches(camera, all, needsDepth);
  }
  ApplyImageEffects(camera, target);
}

void Painter::DrawMultisampled(const Camera& camera, RenderTexture& target, Batches batches, bool isFirst) {
  Rect area;
  for (const auto& batch : batches)
    area = Union(area, batch.Area);
  // Widened to whole pixels, so that partly covered ones at the edge are included: 10.3 to 20.6
  // becomes 10 to 21.
  area = Rect::FromMinMax(glm::floor(area.Min()), glm::ceil(area.Max()));

  // The background colour can stand in for the target only while no batch has been drawn.
  // Otherwise the picture so far is copied in below, or resolving would overwrite it.
  const auto background = isFirst ? ClearColorOf(camera) : std::nullopt;
  target.BindMultisampledTarget();
  GlDevice::Clear(area, background, camera.ClearFlags != CameraClearFlags::Nothing);
  if (!background) {
    // The viewport spans the whole target so that each pixel lands in its own place; the clip that
    // Clear left behind limits the copy to the area.
    GlDevice::SetViewport(target.Area());
    DrawFullScreen(target, nullptr);
  }
  DrawBatches(camera, batches, true);
  target.Resolve(area);
  target.BindTarget(false);
}

void Painter::DrawBatches(const Camera& camera, Batches batches, bool hasDepth) {
  GlDevice::SetViewport(camera.PixelRect());
  for (const auto& batch : batches) {
    const Material& material = *batch.Material;
    RenderState state = material.State;
    // A batch that ignores depth must not write it either, or it would hide things drawn after it.
    if (!hasDepth || !batch.UsesDepth) state.DepthTest = state.DepthWrite = false;
    // Opaque blending replaces the target's colour, so a fading batch needs alpha blending to let
    // it show through.
    if (state.Blend == BlendMode::Opaque && batch.Alpha < 1) state.Blend = BlendMode::Alpha;

    // Sampling white for every pixel would cost a software renderer as much as a real texture.
    const bool isTextured = batch.Texture || material.GetTexture(Material::MAIN_TEXTURE);
    const std::string defines = material.Defines() + (isTextured ? "#define TEXTURED\n" : "");
    GlDevice::SetClip(batch.Clip);
    DrawPass(batch, state, defines);
    if (material.OutlineWidth() > 0) {
      // The outline pass draws back faces only, with the same depth and blend settings as the
      // first pass.
      state.Cull = CullMode::Front;
      DrawPass(batch, state, material.Defines() + "#define OUTLINE\n");
    }
  }
}

void Painter::DrawPass(const DrawList::Batch& batch, const RenderState& state, const std::string& defines) {
  const Program& program = batch.Material->GetShader()->Variant(defines);
  if (!program.IsUsable()) return;
  program.Use(scene, batch.Transform, batch.Alpha);
  program.SetMaterial(*batch.Material, batch.Texture);
  GlDevice::SetState(state, IsMirroring(batch.Transform));
  (batch.Mesh ? batch.Mesh->Buffer() : batchedGeometry).DrawTriangles(batch.FirstIndex, batch.IndexCount);
  ++Statistics.DrawCalls;
  Statistics.Triangles += static_cast<int>(batch.IndexCount / 3);
}

void Painter::Blit(const Texture& source, RenderTexture& destination, const Material* material) {
  const auto* drawnSource = dynamic_cast<const RenderTexture*>(&source);
  // Mipmaps are switched on for this one draw, and only when the source is a render texture and
  // the material's shader asks for them.
  const bool makesMipmaps = drawnSource && material && material->GetShader()->WantsSourceMipmaps();
  if (makesMipmaps) drawnSource->UseMipmaps(true);
  destination.BindTarget(false);
  GlDevice::SetViewport(destination.Area());
  GlDevice::SetClip(destination.Area());
  DrawFullScreen(source, material);
  if (makesMipmaps) drawnSource->UseMipmaps(false);
}

void Painter::DrawFullScreen(const Texture& source, const Material* material) {
  if (!copyMaterial) copyMaterial = Material::Default("unlit");
  if (!material) material = copyMaterial.get();
  if (!fullScreenTriangle.IsFilled()) {
    // One triangle that reaches past the screen. Across the visible part, from -1 to 1, the
    // texture coordinates run from 0 to 1, and there is no diagonal seam as with two triangles.
    const Vertex corners[] = {{{-1, -1, 0}, {0, 0}}, {{-1, 3, 0}, {0, 2}}, {{3, -1, 0}, {2, 0}}};
    const std::uint32_t indices[] = {0, 1, 2};
    fullScreenTriangle.Fill(corners, indices);
  }
  const Program& program = material->GetShader()->Variant(material->Defines() + "#define TEXTURED\n");
  if (!program.IsUsable()) return;
  program.Use(UniformsWithoutCamera(), Mat4(1), 1);
  program.SetMaterial(*material, &source);
  GlDevice::SetState({.Cull = CullMode::Off, .DepthTest = false, .DepthWrite = false}, false);
  fullScreenTriangle.DrawTriangles(0, 3);
  ++Statistics.DrawCalls;
}

void Painter::ApplyImageEffects(const Camera& camera, RenderTexture& target) {
  const Rect viewport = camera.PixelRect();
  const IVec2 size(viewport.Size());
  // Each effect sees the result of the one before, because its output goes back into the target
  // before the next copy is taken.
  for (ImageEffect* effect : camera.ImageEffects()) {
    const RenderTexture source(size.x, size.y);
    RenderTexture destination(size.x, size.y);
    // The pixels go to whichever target is bound, so the receiver is bound before each copy.
    source.BindTarget(false);
    target.CopyPixels(viewport, source.Area());
    effect->OnRenderImage(source, destination);
    target.BindTarget(false);
    destination.CopyPixels(destination.Area(), viewport);
  }
}

}  // namespace tarvo
