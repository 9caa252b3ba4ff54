/*
 * Draws a random starting point and direction for one particle, from one angle and one share of
 * the radius that the round shapes use in common.
 */
#include "engine/particles/emitter_shape.h"

#include "base/random_source.h"

namespace tarvo {
namespace {

Vec2 OnUnitCircle(RandomSource& random) {
  const float angle = glm::radians(random.Between(0, 360));
  return {std::cos(angle), std::sin(angle)};
}

/// Evenly spread over the directions within that many degrees of +Y.
Vec3 DirectionWithin(float degrees, Vec2 around, RandomSource& random) {
  // Equal bands of height on a sphere have equal areas, so an even draw of the height spreads
  // directions evenly. 180 degrees gives -1 to 1, the whole sphere.
  const float up = random.Between(std::cos(glm::radians(degrees)), 1);
  const Vec2 sideways = around * std::sqrt(std::max(1 - up * up, 0.0f));
  return {sideways.x, up, sideways.y};
}

}  // namespace

void EmitterShape::Describe(Fields& fields) {
  fields.Optional("type", Type);
  fields.Optional("radius", Radius);
  fields.Optional("onEdge", OnEdge);
  fields.Optional("angle", Angle);
  fields.Optional("size", Size);
}

Ray EmitterShape::Sample(RandomSource& random) const {
  const Vec2 around = OnUnitCircle(random);
  const float share = OnEdge ? 1 : random.Between(0, 1);
  // The root keeps a disc evenly filled: a quarter of the draws fall within half the radius, which
  // is a quarter of the area.
  const Vec2 inDisc = around * (Radius * std::sqrt(share));
  switch (Type) {
    case Kind::Circle:
      return {Vec3(inDisc, 0), Vec3(around, 0)};
    case Kind::Ring:
      return {{inDisc.x, 0, inDisc.y}, {around.x, 0, around.y}};
    case Kind::Cone:
      return {{inDisc.x, 0, inDisc.y}, DirectionWithin(Angle, around, random)};
    case Kind::Box: {
      const Vec3 inBox{random.Between(-0.5f, 0.5f), random.Between(-0.5f, 0.5f), random.Between(-0.5f, 0.5f)};
      return {inBox * Size, DirectionWithin(Angle, around, random)};
    }
    case Kind::Sphere:
      break;
  }
  const Vec3 outwards = DirectionWithin(180, around, random);
  // The cube root does the same for a volume: share 0.125 lands at half the radius.
  return {outwards * (Radius * std::cbrt(share)), outwards};
}

}  // namespace tarvo
