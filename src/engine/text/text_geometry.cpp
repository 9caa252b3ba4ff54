/*
 * Builds textured quads from a placed text in passes over all its letters: shadow, outline, then
 * face, with pictures last. Quads gather in runs that share a texture, and drawing submits the
 * runs in the order they were made, so later passes cover earlier ones. Colours are baked into the
 * corners, while the tint is applied at drawing.
 */
#include "engine/text/text_geometry.h"

#include "engine/render/draw_list.h"
#include "engine/render/material.h"
#include "engine/render/sprite.h"
#include "engine/text/font.h"
#include "engine/text/text_layout.h"
#include "engine/ui/graphic.h"

namespace tarvo {
namespace {

/// Room for a smooth edge around a letter, in ems, at the smallest size that is still legible.
constexpr float EDGE_ROOM = 0.06f;

/// Takes `margin` of its whole off each side of a rectangle.
Rect Trimmed(const Rect& rect, Vec2 margin) {
  return Rect::FromMinMax(rect.Min() + rect.Size() * margin, rect.Max() - rect.Size() * margin);
}

}  // namespace

TextGeometry::TextGeometry(const TextLayout& layout, const Font& font, Color face) {
  face.a = 1;
  if (font.Shadow != 0)
    AddLetters(layout, font, face, {.Swell = font.Outline, .Drop = font.Shadow, .IsInk = true});
  if (font.Outline > 0) AddLetters(layout, font, face, {.Swell = font.Outline, .IsInk = true});
  AddLetters(layout, font, face, {});
  if (font.Pictures) AddPictures(layout, font);
}

void TextGeometry::AddLetters(const TextLayout& layout, const Font& font, Color face, const Pass& pass) {
  for (const auto& [character, pen, advance] : layout.Characters) {
    // Spaces and control characters have a place in the layout but nothing to draw.
    if (character.IsSprite() || character.Code <= U' ') continue;
    const TypefaceAsset& source = character.IsBold && font.Bold ? *font.Bold : *font.Regular;
    const Typeface& metrics = source.Metrics;
    const Glyph& glyph = metrics.GlyphOf(character.Code);
    if (glyph.Min == glyph.Max) continue;

    const Vec2 origin = pen - Vec2(0, pass.Drop * layout.Size);
    const Vec2 atlas = metrics.AtlasSize;
    const Rect area = Rect::FromMinMax(origin + glyph.Min * layout.Size, origin + glyph.Max * layout.Size);
    // The vertical direction is flipped: in an atlas 512 high, a glyph from 100 to 140 spans 372
    // to 412 before the division.
    const Rect uv = Rect::FromMinMax(Vec2(glyph.AtlasMin.x, atlas.y - glyph.AtlasMax.y) / atlas,
                                     Vec2(glyph.AtlasMax.x, atlas.y - glyph.AtlasMin.y) / atlas);
    // The part of the glyph's margin that this pass does not reach, as a fraction of the box. With
    // a spread of 0.2 and a swell of 0.04, 0.1 em is unused, which is 0.125 of a box 0.8 wide.
    // Area and texture rectangle lose the same fraction, so the letter neither moves nor
    // stretches.
    const Vec2 unused = std::max(0.0f, metrics.Spread - pass.Swell - EDGE_ROOM) / (glyph.Max - glyph.Min);
    // With the same numbers this is 0.5 * 0.04 / 0.2 = 0.1. Capping the swell just under the
    // spread keeps the result below 0.5.
    const float bolder = 0.5f * std::min(pass.Swell, metrics.Spread - EDGE_ROOM / 2) / metrics.Spread;
    std::vector<Vertex>& quads = QuadsFor(source.Atlas, true);
    AddQuad(quads, Trimmed(area, unused), Trimmed(uv, unused), {.Extra = {0, bolder, 0, 0}});

    const Color tint = character.Tint.value_or(face);
    // Relies on `AddQuad` having put this letter's four corners at the end.
    for (Vertex& corner : std::span(quads).last(4)) {
      // 0 at the baseline and 1 at the top of the capitals, which runs the fade from `FaceBottom`
      // up to `Face`.
      const float height = (corner.Position.y - pen.y) / (metrics.CapHeight * layout.Size);
      const Color shade = Lerp(font.FaceBottom.value_or(font.Face), font.Face, height);
      // Ink takes only the alpha of a colour tag, so a half transparent letter gets a fainter
      // outline but not a coloured one.
      corner.Color = pass.IsInk ? font.Ink.WithAlpha(font.Ink.a * tint.a) : shade * tint;
    }
  }
}

void TextGeometry::AddPictures(const TextLayout& layout, const Font& font) {
  for (const auto& [character, pen, advance] : layout.Characters) {
    // A number beyond the list draws nothing, though the layout has kept room for it.
    if (!character.IsSprite() || character.SpriteIndex >= std::ssize(font.Pictures->Sprites)) continue;
    const Sprite* sprite = font.Pictures->Sprites[character.SpriteIndex].get();
    if (!sprite) continue;
    const float side = TextLayout::SPRITE_SIZE * layout.Size;
    // Centres the picture on the capitals. At size 40 with a cap height of 0.7 the middle is 14
    // above the baseline, and the side of 46 reaches from -9 to 37.
    const float middle = pen.y + font.Regular->Metrics.CapHeight * layout.Size / 2;
    AddQuad(QuadsFor(sprite->Texture, false), {pen.x, middle - side / 2, side, side}, sprite->Uv);
  }
}

std::vector<Vertex>& TextGeometry::QuadsFor(const std::shared_ptr<Texture>& picture, bool isLetters) {
  // Only the last run is considered, since joining an earlier one would change the drawing order.
  // The returned reference holds until another run is added.
  if (runs.empty() || runs.back().Picture != picture) {
    runs.push_back({picture, Material::Default(isLetters ? "text" : "ui"), isLetters});
  }
  return runs.back().Quads;
}

void TextGeometry::Draw(DrawList& list, const Mat4& toWorld, Color tint, const Material* material) const {
  for (const Run& run : runs) {
    list.AddTriangles({.Vertices = run.Quads,
                       .Transform = toWorld,
                       .Material = material && run.IsLetters ? material : run.UsualMaterial.get(),
                       .Texture = run.Picture.get(),
                       .Tint = tint});
  }
}

}  // namespace tarvo
