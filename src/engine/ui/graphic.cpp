/*
 * Hands a subclass's quads to the draw list with the graphic's material and tint, and builds such
 * quads from rectangles.
 */
#include "engine/ui/graphic.h"

#include "engine/render/draw_list.h"
#include "engine/render/material.h"
#include "engine/scene/behaviour.h"

namespace tarvo {
namespace {

const RegisterComponent<Graphic> REGISTRATION("Graphic");

}  // namespace

void Graphic::Describe(Fields& fields) {
  fields.Optional("color", color);
  fields.Optional("material", material);
  fields.Optional("raycastTarget", raycastTarget);
}

void Graphic::Submit(DrawList& list, const DrawState& state, const std::vector<Vertex>& quads,
                     const Texture& texture) {
  if (quads.empty() || color.a <= 0) return;
  // Looked up on the first draw that shows something, then kept for later frames.
  if (!usualMaterial) usualMaterial = Material::Default("ui");
  list.AddTriangles({.Vertices = quads,
                     .Transform = state.ToWorld(GetNode()),
                     .Material = material ? material.get() : usualMaterial.get(),
                     .Texture = &texture,
                     .Tint = color * state.Tint});
}

// With y upward the corners run bottom left, top left, top right, bottom right. The style is a
// copy, so its other fields reach all four vertices unchanged.
void AddQuad(std::vector<Vertex>& quads, const Rect& area, const Rect& uv, Vertex style) {
  for (const Vec2 corner : {Vec2(0, 0), Vec2(0, 1), Vec2(1, 1), Vec2(1, 0)}) {
    style.Position = {area.Min() + area.Size() * corner, 0};
    style.Uv = uv.Min() + uv.Size() * corner;
    quads.push_back(style);
  }
}

}  // namespace tarvo
