/*
 * Models a solid as a signed distance, negative inside, that Blob::Distance blends from its shapes
 * in order. Normals and ray hits come from sampling that one function, so they follow every fillet
 * and cut. Extent and Weigh look at the added shapes one by one instead. Shapes in the Paint role
 * have no effect on any of these.
 */
#include "pack/model/blob.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "pack/model/transform.h"

namespace tarvo::pack {
namespace {

constexpr float FAR_AWAY = 1e6f;
constexpr float GRADIENT_STEP = 0.003f;
/// A shape that is this much further from a vertex than the nearest one pulls on it 1/e as hard.
constexpr float WEIGHT_FALLOFF = 0.018f;
constexpr float NEGLIGIBLE_PULL = 0.02f;

// Lowers the minimum where the two distances differ by less than `width`, which makes the fillet.
// With both at 1 and a width of 0.4 the result is 0.9; a difference of 0.4 or more gives the plain
// minimum.
float SmoothMin(float a, float b, float width) {
  if (width <= 0) {
    return std::min(a, b);
  }
  const float overlap = std::max(width - std::abs(a - b), 0.0f) / width;
  return std::min(a, b) - overlap * overlap * width / 4;
}

/// The distance to a rounded corner, given how far the point lies beyond each of its faces.
float CornerDistance(glm::vec3 beyond, float rounding) {
  // Moves the faces inwards by the rounding, and the last line swells the solid by as much. Flat
  // faces stay put while corners recede: with a rounding of 0.2, the point of a sharp cube corner
  // is 0.346 - 0.2 = 0.146 outside.
  beyond += rounding;
  const float inside = std::min(std::max({beyond.x, beyond.y, beyond.z}), 0.0f);
  return glm::length(glm::max(beyond, 0.0f)) + inside - rounding;
}

float BallDistance(glm::vec3 point, glm::vec3 radii) {
  const float scaled = glm::length(point / radii);
  const float slope = glm::length(point / (radii * radii));
  // An estimate for unequal radii, exact for a sphere: radius 2 and a point 3 from the centre give
  // 1.5 * 0.5 / 0.75 = 1. At the centre the slope is zero, so the smallest radius stands in.
  return slope > 0 ? scaled * (scaled - 1) / slope : -std::min({radii.x, radii.y, radii.z});
}

float LimbDistance(glm::vec2 point, float firstRadius, float length, float lastRadius) {
  // The sine of the side's tilt. The clamp keeps the root below positive even when one end ball
  // contains the other.
  const float sine = std::clamp((firstRadius - lastRadius) / length, -0.999f, 0.999f);
  const float cosine = std::sqrt(1 - sine * sine);
  // Measured along the slanted side: below 0 the first ball is nearest, past cosine * length the
  // last one, and between them the side.
  const float along = glm::dot(point, {-sine, cosine});
  if (along < 0) {
    return glm::length(point) - firstRadius;
  }
  if (along > cosine * length) {
    return glm::length(point - glm::vec2(0, length)) - lastRadius;
  }
  return glm::dot(point, {cosine, sine}) - firstRadius;
}

}  // namespace

Shape::Shape(Kind kind, glm::vec3 size, float rounding, const glm::mat4& placement)
    : kind(kind),
      size(size),
      rounding(rounding),
      toModel(placement),
      toLocal(glm::inverse(placement)),
      smallestScale(
          std::min({glm::length(placement[0]), glm::length(placement[1]), glm::length(placement[2])})) {}

float Shape::Distance(glm::vec3 point) const {
  // Under uneven scaling the smallest scale keeps the distance from being overstated outside the
  // shape. With X doubled, a face 2 local units away along X is reported as 2, though it is 4
  // away.
  return LocalDistance(TransformPoint(toLocal, point)) * smallestScale;
}

float Shape::LocalDistance(glm::vec3 point) const {
  const float fromAxis = std::sqrt(point.x * point.x + point.z * point.z);
  const float beyondCap = std::abs(point.y) - size.y;
  switch (kind) {
    case Kind::Ball:
      return BallDistance(point, size);
    case Kind::Box:
      return CornerDistance(glm::abs(point) - size, rounding);
    case Kind::Drum: {
      const float slope = (size.z - size.x) / (2 * size.y);
      // The radius at this height: with 2 at the bottom, 1 at the top and a half height of 1, the
      // slope is -0.5 and the top gets 1.5 - 0.5 = 1.
      const float radius = (size.x + size.z) / 2 + slope * point.y;
      // The root turns the horizontal gap into one square to the slanted side. A drum's edge has
      // only two faces, so the third is put too far inside to count.
      return CornerDistance({(fromAxis - radius) / std::sqrt(1 + slope * slope), beyondCap, -FAR_AWAY},
                            rounding);
    }
    case Kind::Ring:
      return CornerDistance({std::abs(fromAxis - size.x) - size.z, beyondCap, -FAR_AWAY},
                            std::min(size.y, size.z));
    case Kind::Limb:
      return LimbDistance({fromAxis, point.y}, size.x, size.y, size.z);
  }
  return FAR_AWAY;
}

void Shape::Enclose(Bounds& bounds) const {
  const float widest = kind == Kind::Ring ? size.x + size.z : std::max(size.x, size.z);
  glm::vec3 high = kind == Kind::Ball || kind == Kind::Box ? size : glm::vec3(widest, size.y, widest);
  glm::vec3 low = -high;
  // A limb starts at the origin instead of being centred on it, and its round ends reach past both
  // ends of its length.
  if (kind == Kind::Limb) {
    low.y = -widest;
    high.y += widest;
  }
  // The placement may rotate the box, so all eight corners count. Each bit picks low or high on
  // one axis: corner 5 is high X, low Y, high Z.
  for (int corner = 0; corner < 8; ++corner) {
    bounds.Include(
        TransformPoint(toModel, glm::mix(low, high, glm::bvec3(corner & 1, corner & 2, corner & 4))));
  }
}

Shape Shape::Mirrored() const {
  Shape twin = *this;
  twin.toModel = MirrorX() * toModel;
  // A reflection is its own inverse, so the inverse placement needs only the mirror on its other
  // side. The rest, Joint included, is copied unchanged.
  twin.toLocal = toLocal * MirrorX();
  return twin;
}

float Blob::Distance(glm::vec3 point) const {
  float distance = FAR_AWAY;
  for (const Shape& shape : Shapes) {
    if (shape.Use == Shape::Role::Add) {
      distance = SmoothMin(distance, shape.Distance(point), shape.Blend);
    } else if (shape.Use == Shape::Role::Cut) {
      // Keeps what lies outside the cutting shape. A point 0.5 deep in the blob and 0.2 deep in
      // the cut gets -min(0.5, -0.2) = 0.2, now outside. Shapes added later can fill the hole
      // again.
      distance = -SmoothMin(-distance, shape.Distance(point), shape.Blend);
    }
  }
  return distance;
}

glm::vec3 Blob::Normal(glm::vec3 point) const {
  glm::vec3 gradient{0};
  for (const glm::vec3 corner :
       {glm::vec3(1, -1, -1), glm::vec3(-1, -1, 1), glm::vec3(-1, 1, -1), glm::vec3(1)}) {
    // The four corners sum to zero, so the distance common to all cancels and the slope remains,
    // for four samples instead of the six of central differences.
    gradient += corner * Distance(point + corner * GRADIENT_STEP);
  }
  return glm::length(gradient) > 0 ? glm::normalize(gradient) : glm::vec3(0, 1, 0);
}

Bounds Blob::Extent() const {
  Bounds bounds;
  float swell = 0;
  for (const Shape& shape : Shapes) {
    if (shape.Use == Shape::Role::Add) {
      shape.Enclose(bounds);
      // Fillets bulge beyond the shapes themselves, so the box grows by the widest blend. Cuts
      // only take away and need no room.
      swell = std::max(swell, shape.Blend);
    }
  }
  return {bounds.Min - swell, bounds.Max + swell};
}

std::optional<glm::vec3> Blob::Hit(glm::vec3 origin, glm::vec3 direction) const {
  constexpr int MAX_STEPS = 400;
  constexpr float CLOSE_ENOUGH = 1e-4f;
  for (int step = 0; step < MAX_STEPS; ++step) {
    const float distance = Distance(origin);
    if (std::abs(distance) < CLOSE_ENOUGH) {
      return origin;
    }
    origin += direction * std::min(distance / 2, 1.0f);  // Distances are estimates: never take a full step.
  }
  return std::nullopt;
}

void Blob::Weigh(SurfaceVertex& vertex) const {
  std::map<int, float> distanceByJoint;
  for (const Shape& shape : Shapes) {
    if (shape.Use == Shape::Role::Add) {
      float& nearest = distanceByJoint.try_emplace(shape.Joint, FAR_AWAY).first->second;
      nearest = std::min(nearest, shape.Distance(vertex.Position));
    }
  }
  std::vector<std::pair<float, int>> nearestFirst;
  for (const auto& [joint, distance] : distanceByJoint) {
    nearestFirst.emplace_back(distance, joint);
  }
  std::ranges::sort(nearestFirst);

  vertex.Joints = glm::ivec4(0);
  vertex.Weights = glm::vec4(0);
  for (int i = 0; i < std::min(4, static_cast<int>(nearestFirst.size())); ++i) {
    // The nearest joint pulls with 1. Joints at 0.01 and 0.028 pull with 1 and 0.37, which become
    // weights of 0.73 and 0.27; one more than about 0.07 further than the nearest is dropped.
    const float pull = std::exp((nearestFirst[0].first - nearestFirst[i].first) / WEIGHT_FALLOFF);
    if (pull > NEGLIGIBLE_PULL) {
      vertex.Joints[i] = nearestFirst[i].second;
      vertex.Weights[i] = pull;
    }
  }
  vertex.Weights /= glm::dot(vertex.Weights, glm::vec4(1));
}

}  // namespace tarvo::pack
