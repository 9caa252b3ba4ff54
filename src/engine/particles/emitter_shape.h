#pragma once

#include "engine/render/geometry.h"

namespace tarvo {

class RandomSource;

/// Where particles start, and which way they set off, in the space of their system's node.
struct EmitterShape {
  enum class Kind {
    Sphere,  ///< Outwards in all directions.
    Circle,  ///< Outwards in the XY plane, which is the plane of a canvas.
    Ring,    ///< Outwards in the XZ plane, which is the floor.
    Cone,    ///< From a disc on the floor, upwards within `Angle`.
    Box,     ///< Upwards within `Angle`.
  };

  void Describe(Fields& fields);
  Ray Sample(RandomSource& random) const;

  Kind Type = Kind::Sphere;
  float Radius = 0;
  bool OnEdge = false;  ///< At the radius, rather than anywhere within it.
  float Angle = 0;      ///< In degrees from +Y.
  Vec3 Size{1};         ///< Of the box.
};

}  // namespace tarvo
