#pragma once

#include <memory>
#include <span>

#include "engine/render/draw_list.h"
#include "engine/render/gl/geometry_buffer.h"
#include "engine/render/gl/program.h"
#include "engine/render/graphics.h"

namespace tarvo {

struct RenderState;

/// Turns what a camera sees into draw calls. `Graphics` has one while a context is attached.
class Painter {
 public:
  /// Draws the camera's picture into its viewport of `target`, image effects included.
  void Paint(const Camera& camera, RenderTexture& target);
  void Blit(const Texture& source, RenderTexture& destination, const Material* material);

  /// Counts up until its owner resets it.
  FrameStatistics Statistics;

  bool MaySmoothEdges = true;

 private:
  using Batches = std::span<const DrawList::Batch>;

  void DrawMultisampled(const Camera& camera, RenderTexture& target, Batches batches, bool isFirst);
  void DrawBatches(const Camera& camera, Batches batches, bool hasDepth);
  void DrawPass(const DrawList::Batch& batch, const RenderState& state, const std::string& defines);
  void DrawFullScreen(const Texture& source, const Material* material);
  void ApplyImageEffects(const Camera& camera, RenderTexture& target);

  DrawList list;
  SceneUniforms scene;
  GeometryBuffer batchedGeometry;
  GeometryBuffer fullScreenTriangle;
  std::shared_ptr<Material> copyMaterial;
};

}  // namespace tarvo
