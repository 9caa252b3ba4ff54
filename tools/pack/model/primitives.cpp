/*
 * Lays out vertices row by row and has StitchGrid join them into triangles, so the order in which
 * they are added decides the shape. Sweep and Lathe share Rings and differ in the heading they
 * give it; Block is a four-sided Lathe with its faces split. Oval and Stroke make flat drawings
 * facing +Z, which Project can press onto a blob. Flatten and Facet both rebuild a surface through
 * SplitFaces, one to change normals and the other colours.
 */
#include "pack/model/primitives.h"

#include <glm/gtc/constants.hpp>
#include <glm/gtx/spline.hpp>

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "pack/model/transform.h"

namespace tarvo::pack {
namespace {

/// The direction of a path at one of its points, looking past neighbours that share its position.
glm::vec3 Heading(const std::vector<glm::vec4>& points, size_t index) {
  // The window widens on both sides until its ends differ. For the first of the points A, A, B, a
  // reach of 1 finds nothing and a reach of 2 gives the direction from A to B.
  for (size_t reach = 1; reach < points.size(); ++reach) {
    const glm::vec3 span =
        points[std::min(index + reach, points.size() - 1)] - points[index - std::min(index, reach)];
    if (glm::length(span) > 1e-6f) {
      return glm::normalize(span);
    }
  }
  throw std::invalid_argument("a path needs two points that differ in position");
}

glm::vec2 OnCircle(float step, int steps) {
  const float angle = glm::two_pi<float>() * step / static_cast<float>(steps);
  return {std::cos(angle), std::sin(angle)};
}

/// A ring of vertices around each point, square to `headingAt` that point's index.
template <typename HeadingAt>
Surface Rings(const std::vector<glm::vec4>& points, int sides, const Finish& look, HeadingAt headingAt) {
  Surface surface;
  // The starting direction must not be parallel to the heading, or nothing would be left of it
  // once the heading's share is taken out below.
  glm::vec3 across = std::abs(headingAt(0).x) < 0.9f ? glm::vec3(1, 0, 0) : glm::vec3(0, 1, 0);
  for (size_t i = 0; i < points.size(); ++i) {
    const glm::vec3 heading = headingAt(i);
    // Each ring starts from the previous ring's direction, so the corners stay in line along a
    // bend instead of twisting.
    across = glm::normalize(across - heading * glm::dot(across, heading));
    // The neighbours give the slope of the side. Where the radius falls by 1 over a length of 1,
    // the normal leans halfway between spoke and heading. At a radius of 0 the spoke hardly
    // counts, so a tip points along the path. The tiny addend below prevents normalising a zero
    // vector when the radius does not change either.
    const glm::vec4 span = points[std::min(i + 1, points.size() - 1)] - points[i > 0 ? i - 1 : 0];
    const float outwards = points[i].w > 0 ? glm::dot(glm::vec3(span), heading) : 0;
    // The last column repeats the first at exactly the same position, which closes the ring. The
    // half step puts the corners of a four-sided ring on the diagonals, which Block depends on.
    for (int side = 0; side <= sides; ++side) {
      const glm::vec2 around = OnCircle(static_cast<float>(side % sides) + 0.5f, sides);
      const glm::vec3 spoke = across * around.x + glm::cross(across, heading) * around.y;
      surface.Vertices.push_back({.Position = glm::vec3(points[i]) + spoke * points[i].w,
                                  .Normal = glm::normalize(spoke * (outwards + 1e-6f) - heading * span.w),
                                  .Look = look});
    }
  }
  surface.StitchGrid(static_cast<uint32_t>(points.size()), sides + 1);
  return surface;
}

template <typename Restyle>
void SplitFaces(Surface& surface, Restyle restyle) {
  // Corners are read from the old surface while the new one grows, so the swap has to wait until
  // the end. Twelve triangles become 36 vertices.
  Surface split;
  for (size_t i = 0; i < surface.Indices.size(); i += 3) {
    const auto corner = [&](size_t k) { return surface.Vertices[surface.Indices[i + k]]; };
    const glm::vec3 normal = glm::normalize(
        glm::cross(corner(1).Position - corner(0).Position, corner(2).Position - corner(0).Position));
    for (size_t k = 0; k < 3; ++k) {
      split.Indices.push_back(static_cast<uint32_t>(split.Vertices.size()));
      restyle(split.Vertices.emplace_back(corner(k)), normal);
    }
  }
  surface = std::move(split);
}

}  // namespace

std::vector<glm::vec4> CurveThrough(const std::vector<glm::vec4>& points, int steps) {
  std::vector<glm::vec4> curve;
  for (size_t i = 0; i + 1 < points.size(); ++i) {
    const glm::vec4 from = points[i];
    const glm::vec4 to = points[i + 1];
    // A missing neighbour at either end is made up by extending the span in a straight line. The
    // radius in w is interpolated along with the position.
    const glm::vec4 before = i > 0 ? points[i - 1] : 2.0f * from - to;
    const glm::vec4 after = i + 2 < points.size() ? points[i + 2] : 2.0f * to - from;
    for (int step = 0; step < steps; ++step) {
      curve.push_back(
          glm::catmullRom(before, from, to, after, static_cast<float>(step) / static_cast<float>(steps)));
    }
  }
  // Each span leaves out its end, which is the start of the next, so the last point is added here.
  // Four points with 5 steps give 16. The list must not be empty.
  curve.push_back(points.back());
  return curve;
}

Surface Sweep(const std::vector<glm::vec4>& points, int sides, const Finish& look) {
  return Rings(points, sides, look, [&](size_t index) { return Heading(points, index); });
}

// With a fixed heading, several profile points may share a height, as the flat ends of Block do.
Surface Lathe(const std::vector<glm::vec4>& profile, int sides, const Finish& look) {
  return Rings(profile, sides, look, [](size_t) { return glm::vec3(0, 1, 0); });
}

Surface Block(glm::vec3 centre, glm::vec3 halfSize, const Finish& look) {
  // Corners on the diagonals at this distance lie at 1 or -1 in X and Z, so scaling by the half
  // size gives the exact box.
  const float corner = glm::root_two<float>();
  Surface block;
  block.Append(Lathe({{0, -1, 0, 0}, {0, -1, 0, corner}, {0, 1, 0, corner}, {0, 1, 0, 0}}, 4, look),
               Placement(centre, {}, halfSize));
  Flatten(block);
  return block;
}

Surface Panel(glm::vec2 size, const Finish& look) {
  Surface panel;
  // The bottom row comes first, and v grows downwards: for a height of 2, v = 0 lies at y = 1.
  for (const glm::vec2 uv : {glm::vec2(0, 1), glm::vec2(1, 1), glm::vec2(0, 0), glm::vec2(1, 0)}) {
    panel.Vertices.push_back({.Position = {(uv.x - 0.5f) * size.x, (0.5f - uv.y) * size.y, 0},
                              .Normal = {0, 0, -1},
                              .Uv = uv,
                              .Look = look});
  }
  panel.StitchGrid(2, 2);
  return panel;
}

void Flatten(Surface& surface) {
  SplitFaces(surface, [](SurfaceVertex& vertex, glm::vec3 normal) { vertex.Normal = normal; });
}

void Facet(Surface& surface) {
  const glm::vec3 glint = glm::normalize(glm::vec3(0.55f, 0.75f, 0.35f));
  SplitFaces(surface, [&](SurfaceVertex& vertex, glm::vec3 normal) {
    // The shade is baked into the colour. A face turned straight at the glint goes 55% towards
    // white, one turned straight away keeps 55% of its colour, and alpha is unchanged.
    const float facing = glm::dot(normal, glint);
    const glm::vec3 color = vertex.Look.Color;
    const glm::vec3 shaded =
        facing > 0 ? glm::mix(color, glm::vec3(1), facing * facing * 0.55f) : color * (1 + facing * 0.45f);
    vertex.Look.Color = {shaded, vertex.Look.Color.a};
  });
}

Surface Oval(glm::vec2 radii, const Finish& look) {
  // Project moves only vertices, so a larger oval gets more of them to follow a curved skin: 57
  // instead of 26.
  const bool large = std::max(radii.x, radii.y) > 0.045f;
  const int rings = large ? 2 : 1;
  const int sides = large ? 18 : 12;
  Surface oval;
  for (int ring = 0; ring <= rings; ++ring) {
    for (int side = 0; side <= sides; ++side) {
      const float share = static_cast<float>(ring) / static_cast<float>(rings);
      const glm::vec2 point = OnCircle(static_cast<float>(side % sides), sides) * radii * share;
      oval.Vertices.push_back({.Position = {point, 0}, .Normal = {0, 0, 1}, .Look = look});
    }
  }
  oval.StitchGrid(rings + 1, sides + 1);
  return oval;
}

Surface Stroke(const std::vector<glm::vec4>& points, const Finish& look) {
  Surface stroke;
  const auto addRung = [&](size_t index, float ahead, float width) {
    // Scaling by the half width makes `ahead` and `width` multiples of it. With a half width of
    // 0.1, the end rungs reach 0.08 beyond the path and are 0.1 wide in all, which tapers the
    // tips.
    const glm::vec3 heading = Heading(points, index) * points[index].w;
    for (const float side : {-width, width}) {
      const glm::vec3 point =
          glm::vec3(points[index]) + heading * ahead + glm::vec3(-heading.y, heading.x, 0) * side;
      stroke.Vertices.push_back({.Position = point, .Normal = {0, 0, 1}, .Look = look});
    }
  };
  addRung(0, -0.8f, 0.5f);
  for (size_t i = 0; i < points.size(); ++i) {
    addRung(i, 0, 1);
  }
  addRung(points.size() - 1, 0.8f, 0.5f);
  stroke.StitchGrid(static_cast<uint32_t>(points.size() + 2), 2);
  return stroke;
}

void Project(Surface& drawing, const Blob& blob, float lift) {
  const Bounds bounds = blob.Extent();
  // The diagonal is the longest distance inside the bounds, so a ray moved out this far from a
  // point within them does not start inside the blob.
  const float clearance = glm::distance(bounds.Min, bounds.Max);
  for (SurfaceVertex& vertex : drawing.Vertices) {
    const std::optional<glm::vec3> hit =
        blob.Hit(vertex.Position + vertex.Normal * clearance, -vertex.Normal);
    // Vertices before the one that misses have already been moved, so the drawing is unusable
    // after the exception.
    if (!hit) {
      throw std::invalid_argument("a mark misses the part that it is drawn on");
    }
    // The ray needs the drawing's own normal and the lift needs the skin's, so the normal is
    // replaced between the two.
    vertex.Normal = blob.Normal(*hit);
    vertex.Position = *hit + vertex.Normal * lift;
  }
}

}  // namespace tarvo::pack
