/*
 * Turns a sprite into quads for the node's rectangle, built afresh for each draw. The sprite is
 * first fitted as a pair of matching areas, one in node space and one in the texture. A fill may
 * then shorten the shown area, and one of four shapes comes out: a radial sweep, a rounded
 * outline, border slices or a single quad. Cutting a patch cuts its texture part to match; only
 * the slices pair a shortened area with the uncut texture part.
 */
#include "engine/ui/image.h"

#include <numbers>

#include "engine/render/sprite.h"
#include "engine/scene/behaviour.h"

namespace tarvo {
namespace {

const RegisterComponent<Image> REGISTRATION("Image");

constexpr float FULL_TURN = 2 * std::numbers::pi_v<float>;

Rect Centred(Vec2 center, Vec2 size) {
  return Rect::FromMinMax(center - size / 2.0f, center + size / 2.0f);
}

/// A triangle goes among the quads as one whose last two corners coincide.
void AddTriangle(std::vector<Vertex>& quads, const Vertex& a, const Vertex& b, const Vertex& c) {
  quads.insert(quads.end(), {a, b, c, c});
}

}  // namespace

void Image::Describe(Fields& fields) {
  Graphic::Describe(fields);
  fields.Optional("sprite", sprite);
  fields.Optional("type", type);
  fields.Optional("fit", fit);
  fields.Optional("fillMethod", fillMethod);
  fields.Optional("fillAmount", fillAmount);
  fields.Optional("fillReversed", fillReversed);
  fields.Optional("cornerRadius", cornerRadius);
}

void Image::SetNativeSize() {
  if (sprite) RectOf(*this).SetSize(sprite->Size);
}

void Image::Draw(DrawList& list, const DrawState& state) {
  // A sprite without a texture draws nothing, though `IsEmpty` still reports false for it.
  if (sprite && sprite->Texture) Submit(list, state, BuildQuads(), *sprite->Texture);
}

std::vector<Vertex> Image::BuildQuads() const {
  std::vector<Vertex> quads;
  // An empty rectangle has to stop here, because `At` divides by the area's size.
  if (!sprite || RectOf(*this).LocalRect().IsEmpty()) return quads;
  const Patch patch = Fitted();
  const bool isFilled = type == ImageType::Filled;
  const Rect shown = isFilled ? FilledPart(patch.Area) : patch.Area;
  if (shown.IsEmpty()) return quads;

  // The order decides: a radial fill ignores the corner radius, and a corner radius above 0 wins
  // over the sprite's borders.
  if (isFilled && fillMethod == ImageFill::Radial) {
    AddSweep(quads, patch);
  } else if (cornerRadius > 0) {
    AddRounded(quads, patch.CutTo(shown));
  } else if (type != ImageType::Simple && sprite->Border != Vec4(0)) {
    AddSlices(quads, {shown, patch.Uv});  // A filled bar keeps its rounded end.
  } else {
    // The texture is cut with the area, so a quarter fill from the left shows the sprite's left
    // quarter unsquashed.
    AddQuad(quads, shown, patch.CutTo(shown).Uv);
  }
  return quads;
}

// Maps linearly from area to texture: in an area 200 wide, a point 50 from its left lies a quarter
// of the way across `Uv`.
Vertex Image::Patch::At(Vec2 point) const {
  return {.Position = {point, 0}, .Uv = Uv.Min() + Uv.Size() * (point - Area.Min()) / Area.Size()};
}

Image::Patch Image::Patch::CutTo(const Rect& part) const {
  return {part, Rect::FromMinMax(At(part.Min()).Uv, At(part.Max()).Uv)};
}

Image::Patch Image::Fitted() const {
  const Rect area = RectOf(*this).LocalRect();
  if (fit == ImageFit::Stretch) return {area, sprite->Uv};
  const Vec2 ratios = area.Size() / sprite->Size;
  // A 100 by 50 sprite in a 200 by 200 rectangle has ratios 2 and 4. Contain takes 2 and gives 200
  // by 100; Cover takes 4, gives 400 by 200, and is then cut to the middle half of its width.
  const float scale = fit == ImageFit::Contain ? std::min(ratios.x, ratios.y) : std::max(ratios.x, ratios.y);
  const Patch whole{Centred(area.Center(), sprite->Size * scale), sprite->Uv};
  return fit == ImageFit::Contain ? whole : whole.CutTo(area);
}

Rect Image::FilledPart(Rect area) const {
  if (fillMethod == ImageFill::Radial) return area;
  const int axis = fillMethod == ImageFill::Horizontal ? HORIZONTAL : VERTICAL;
  Vec2 min = area.Min();
  Vec2 max = area.Max();
  // At 200 wide and an amount of 0.25, 150 is missing. It comes off the right or top, or off the
  // left or bottom when reversed.
  const float missing = area.Size()[axis] * (1 - Clamp01(fillAmount));
  if (fillReversed) {
    min[axis] += missing;
  } else {
    max[axis] -= missing;
  }
  return Rect::FromMinMax(min, max);
}

void Image::AddSlices(std::vector<Vertex>& quads, const Patch& patch) const {
  const Vec2 low{sprite->Border.x, sprite->Border.y};
  const Vec2 high{sprite->Border.z, sprite->Border.w};
  // Borders that do not fit shrink on both axes alike, so that round corners stay round. An axis without
  // borders is stretched, and the other one's borders follow it.
  const Vec2 borders = low + high;
  // An axis without borders is measured against the sprite's size, which also avoids dividing by
  // zero.
  const Vec2 room = patch.Area.Size() / glm::mix(borders, sprite->Size, glm::equal(borders, Vec2(0)));
  // Borders of 20 on all sides in a 20 by 100 area give room 0.5 and 2.5, so they shrink to 10.
  // With borders on both axes the cap of 1 stops them growing; otherwise the sum stands in, which
  // never limits the other two.
  const float scale = std::min({room.x, room.y, borders.x > 0 && borders.y > 0 ? 1 : room.x + room.y});

  const Rect& area = patch.Area;
  const Vec2 uvPerUnit = patch.Uv.Size() / sprite->Size;
  const Vec2 points[] = {area.Min(), area.Min() + low * scale, area.Max() - high * scale, area.Max()};
  const Vec2 uvs[] = {patch.Uv.Min(), patch.Uv.Min() + low * uvPerUnit, patch.Uv.Max() - high * uvPerUnit,
                      patch.Uv.Max()};
  for (int y = 0; y < 3; ++y) {
    for (int x = 0; x < 3; ++x) {
      const auto cellOf = [&](const Vec2* grid) {
        return Rect::FromMinMax({grid[x].x, grid[y].y}, {grid[x + 1].x, grid[y + 1].y});
      };
      // A side without a border makes cells of no width or height, which are skipped.
      if (!cellOf(points).IsEmpty()) AddQuad(quads, cellOf(points), cellOf(uvs));
    }
  }
}

void Image::AddSweep(std::vector<Vertex>& quads, const Patch& patch) const {
  constexpr float EIGHTH = 0.125f;  // Between a corner and the middle of a side the rim is straight.
  const Vec2 center = patch.Area.Center();
  const auto rimAt = [&](float turns) {
    const Vec2 direction{std::sin(turns * FULL_TURN) * (fillReversed ? -1 : 1), std::cos(turns * FULL_TURN)};
    // Dividing by the larger component pushes the direction out to a square's edge: an eighth of a
    // turn gives (1, 1), exactly the corner.
    const float reach = std::max(std::abs(direction.x), std::abs(direction.y));
    return patch.At(center + direction / reach * patch.Area.Size() / 2.0f);
  };
  const float end = Clamp01(fillAmount);
  // The last triangle stops at the fill amount: 0.3 gives rims at 0.125, 0.25 and 0.3. An amount
  // of 0 adds nothing.
  for (float turns = 0; turns < end; turns += EIGHTH) {
    AddTriangle(quads, patch.At(center), rimAt(turns), rimAt(std::min(turns + EIGHTH, end)));
  }
}

void Image::AddRounded(std::vector<Vertex>& quads, const Patch& patch) const {
  constexpr int STEPS_PER_CORNER = 10;
  const Rect& area = patch.Area;
  // Capped at half the shorter side: a radius of 30 on a 200 by 40 area becomes 20, which makes
  // both ends half circles.
  const float radius = std::min({cornerRadius, area.width / 2, area.height / 2});
  std::vector<Vertex> rim;
  // Quarters run clockwise from the top right. Each one ends at the angle where the next begins,
  // but around another hub, so the straight sides appear between their points.
  for (int quarter = 0; quarter < 4; ++quarter) {
    const Vec2 side{quarter < 2 ? 1 : -1, quarter == 0 || quarter == 3 ? 1 : -1};
    const Vec2 hub = area.Center() + side * (area.Size() / 2.0f - radius);
    for (int step = 0; step <= STEPS_PER_CORNER; ++step) {
      const float angle = (quarter + static_cast<float>(step) / STEPS_PER_CORNER) * FULL_TURN / 4;
      rim.push_back(patch.At(hub + radius * Vec2(std::sin(angle), std::cos(angle))));
    }
  }
  // The outline is convex, so a fan from the centre covers it; the remainder joins the last point
  // to the first.
  for (std::size_t i = 0; i < rim.size(); ++i) {
    AddTriangle(quads, patch.At(area.Center()), rim[i], rim[(i + 1) % rim.size()]);
  }
}

}  // namespace tarvo
