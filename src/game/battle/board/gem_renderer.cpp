/*
 * Queues the gem's mesh for drawing with its flash packed into the tint, or nothing while it has
 * no mesh.
 */
#include "game/battle/board/gem_renderer.h"

#include "engine/render/draw_list.h"
#include "engine/scene/node.h"

namespace tarvo {
namespace {

const RegisterComponent<GemRenderer> REGISTRATION("GemRenderer");

}  // namespace

void GemRenderer::Describe(Fields& fields) {
  MeshRenderer::Describe(fields);
  fields.Optional("picture", picture);
}

void GemRenderer::Draw(DrawList& list) {
  const tarvo::Mesh* shown = ShownMesh();
  if (!shown) return;
  // Red carries the flash inverted: a Flash of 0 leaves it at 1, and a Flash of 1 takes it to 0.
  list.AddTriangles({.Vertices = shown->Vertices(),
                     .Indices = shown->Indices(),
                     .Transform = GetNode().LocalToWorld(),
                     .Material = &MaterialFor(0),
                     .Tint = {1 - Flash, 1, 1, 1}});
}

}  // namespace tarvo
