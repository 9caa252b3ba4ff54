#pragma once

#include "engine/render/renderer.h"

namespace tarvo {

/// Draws the `Label` on its node as an object of the 3D scene: it needs no canvas, and solid things in front
/// of it hide it. The label's units are the node's, so the node is usually scaled down.
class TextMesh : public Renderer {
 public:
  Bounds LocalBounds() const override;
  void Draw(DrawList& list) override;
};

}  // namespace tarvo
