#pragma once

#include "engine/render/mesh.h"
#include "engine/render/renderer.h"

namespace tarvo {

/// Draws a mesh at its node. Small meshes that share a material are drawn together.
class MeshRenderer : public Renderer {
 public:
  void Describe(Fields& fields) override;
  Bounds LocalBounds() const override;
  void Draw(DrawList& list) override;

  std::shared_ptr<tarvo::Mesh> Mesh;

 protected:
  /// The mesh as it looks now; null when there is none.
  virtual const tarvo::Mesh* ShownMesh() const { return Mesh.get(); }
};

}  // namespace tarvo
