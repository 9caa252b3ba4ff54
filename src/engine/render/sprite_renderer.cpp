/*
 * Draws a sprite as one quad, whose rectangle `Area` works out for both the bounds and the
 * drawing.
 */
#include "engine/render/sprite_renderer.h"

#include "engine/render/draw_list.h"
#include "engine/scene/behaviour.h"

namespace tarvo {
namespace {

const RegisterComponent<SpriteRenderer> REGISTRATION("SpriteRenderer");

}  // namespace

void SpriteRenderer::Describe(Fields& fields) {
  Renderer::Describe(fields);
  fields.Optional("sprite", Sprite);
  fields.Optional("color", Color);
  fields.Optional("size", Size);
}

// Needs a sprite, so callers check for one first. With `Size` zero, a 200 x 100 sprite pivoted at
// its centre spans (-1, -0.5) to (1, 0.5).
Rect SpriteRenderer::Area() const {
  const Vec2 size = Size == Vec2(0) ? Sprite->Size / CANVAS_UNITS_PER_UNIT : Size;
  return Rect::FromMinMax(-Sprite->Pivot * size, (1.0f - Sprite->Pivot) * size);
}

Bounds SpriteRenderer::LocalBounds() const {
  return Sprite ? Bounds{Vec3(Area().Min(), 0), Vec3(Area().Max(), 0)} : Bounds();
}

void SpriteRenderer::Draw(DrawList& list) {
  // A fully transparent sprite adds nothing to the list, but keeps its bounds.
  if (!Sprite || Color.a <= 0) return;
  const auto corners = QuadCorners(Area(), Sprite->Uv, Color);
  list.AddTriangles({.Vertices = corners,
                     .Transform = GetNode().LocalToWorld(),
                     .Material = &MaterialFor(0),
                     .Texture = Sprite->Texture.get()});
}

}  // namespace tarvo
