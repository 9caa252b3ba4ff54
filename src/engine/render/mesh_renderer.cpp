/*
 * Draws each submesh of the shown mesh with the material of the same slot. Bounds and drawing both
 * ask ShownMesh, so a subclass that overrides it changes the two together; without a mesh nothing
 * is drawn.
 */
#include "engine/render/mesh_renderer.h"

#include "engine/render/draw_list.h"
#include "engine/scene/node.h"

namespace tarvo {
namespace {

const RegisterComponent<MeshRenderer> REGISTRATION("MeshRenderer");

}  // namespace

void MeshRenderer::Describe(Fields& fields) {
  Renderer::Describe(fields);
  fields.Optional("mesh", Mesh);
}

Bounds MeshRenderer::LocalBounds() const {
  const tarvo::Mesh* shown = ShownMesh();
  return shown ? shown->GetBounds() : Bounds();
}

void MeshRenderer::Draw(DrawList& list) {
  const tarvo::Mesh* shown = ShownMesh();
  if (!shown) return;
  for (std::size_t submesh = 0; submesh < shown->Submeshes().size(); ++submesh) {
    list.AddMesh(*shown, submesh, MaterialFor(submesh), GetNode().LocalToWorld());
  }
}

}  // namespace tarvo
