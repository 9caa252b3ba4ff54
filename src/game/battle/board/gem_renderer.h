#pragma once

#include "engine/render/mesh_renderer.h"
#include "game/battle/definitions/gem_meshes.h"

namespace tarvo {

/// Draws a gem's mesh, and can whiten it without a material of its own, so that all gems of a colour stay one
/// draw call. The "gem" shader reads the whitening from the vertex colour.
class GemRenderer : public MeshRenderer {
 public:
  void Describe(Fields& fields) override;
  void Draw(DrawList& list) override;

  /// From 0, its own colours, to 1, white.
  float Flash = 0;

 protected:
  const tarvo::Mesh* ShownMesh() const override { return Mesh ? Mesh.get() : picture.get(); }

 private:
  /// What it draws until it is given a mesh.
  GemMesh picture;
};

}  // namespace tarvo
