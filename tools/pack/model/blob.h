#pragma once

#include <glm/glm.hpp>

#include <optional>
#include <vector>

#include "engine/render/geometry.h"
#include "pack/model/surface.h"

namespace tarvo::pack {

/// One rounded solid, known by its signed distance (negative inside).
class Shape {
 public:
  enum class Kind {
    Ball,  ///< `size`: the three radii.
    Box,   ///< `size`: the half extents.
    Drum,  ///< Along Y. `size`: bottom radius, half height, top radius.
    Ring,  ///< Around Y. `size`: ring radius, half height and half thickness of the band.
    Limb,  ///< From the origin up Y, with round ends. `size`: first radius, length, last radius.
  };
  enum class Role { Add, Cut, Paint };

  Shape(Kind kind, glm::vec3 size, float rounding, const glm::mat4& placement);

  float Distance(glm::vec3 point) const;
  void Enclose(Bounds& bounds) const;
  Shape Mirrored() const;

  Role Use = Role::Add;
  float Blend = 0;  ///< Width of the fillet where it meets the shapes before it.
  int Joint = 0;
  std::optional<Finish> Paint;  ///< Colours the blob's surface where it lies within this shape.

 private:
  float LocalDistance(glm::vec3 point) const;

  Kind kind;
  glm::vec3 size;
  float rounding;
  glm::mat4 toModel;
  glm::mat4 toLocal;
  float smallestScale;
};

/// Shapes that melt into one smooth skin, applied in order.
struct Blob {
  std::vector<Shape> Shapes;
  Finish Look;

  float Distance(glm::vec3 point) const;
  glm::vec3 Normal(glm::vec3 point) const;
  Bounds Extent() const;

  /// Where a ray first meets the skin.
  std::optional<glm::vec3> Hit(glm::vec3 origin, glm::vec3 direction) const;

  /// Binds a vertex to the joints of the shapes nearest to it.
  void Weigh(SurfaceVertex& vertex) const;
};

}  // namespace tarvo::pack
