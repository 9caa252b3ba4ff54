/*
 * Turns a blob, given by its distance function, into a triangle surface. MeshBlob has a Net sample
 * the distance and weave one closed skin, lets Paint cut that skin along the border of each
 * painted shape, and has SplitByPaint turn shared points into vertices with a look. Simplify then
 * thins the result. Normals and joint weights come last, read from the blob at the surviving
 * positions, so the earlier steps carry just position and look.
 */
#include "pack/model/blob_mesher.h"

#include <meshoptimizer.h>

#include <algorithm>
#include <array>
#include <map>
#include <stdexcept>
#include <unordered_map>

namespace tarvo::pack {
namespace {

constexpr int BLOCK = 4;
// At four bytes a sample this limits the grid to about 240 MB.
constexpr float MAX_SAMPLES = 6e7f;
constexpr int UNPAINTED = -1;

// Corners index into Skin::Points; PaintedBy indexes Blob::Shapes, or is UNPAINTED for the blob's
// own look.
struct Triangle {
  std::array<uint32_t, 3> Corners;
  int PaintedBy = UNPAINTED;
};

struct Skin {
  std::vector<glm::vec3> Points;
  std::vector<Triangle> Triangles;
};

template <typename Visit>
void ForEachIndex(glm::ivec3 from, glm::ivec3 to, int step, Visit visit) {
  // The upper bound is exclusive, and x runs innermost to match the memory order of Net::Index.
  for (int z = from.z; z < to.z; z += step) {
    for (int y = from.y; y < to.y; y += step) {
      for (int x = from.x; x < to.x; x += step) {
        visit(glm::ivec3(x, y, z));
      }
    }
  }
}

/// Samples a blob on a grid and joins one point per crossed cell into quads ("surface nets").
class Net {
 public:
  Net(const Blob& blob, float cell) : blob(blob), cell(cell) {
    const Bounds bounds = blob.Extent();
    // Two spare cells on either side keep the skin off the grid's border. An extent of 0.9 with a
    // cell of 0.1 gives ceil(4.5) + 2 = 7 half cells, so 15 samples spanning 0.7 either way from
    // the centre.
    const glm::vec3 halfCells = glm::ceil((bounds.Max - bounds.Min) / (2 * cell)) + 2.0f;
    // The test runs in floats before the conversion to integers, so a huge grid cannot overflow,
    // and its negated form also refuses NaN.
    if (!(cell > 0 && 8 * halfCells.x * halfCells.y * halfCells.z < MAX_SAMPLES)) {
      throw std::invalid_argument("\"cell\" is too small for a part of this size");
    }
    origin = (bounds.Min + bounds.Max) / 2.0f - halfCells * cell;
    count = glm::ivec3(halfCells) * 2 + 1;
    // The index one layer past the end equals the total number of samples; it needs `count` to be
    // set.
    samples.resize(Index({0, 0, count.z}));
  }

  // Usable once, since it moves the skin out. Sampling has to come first because CrossEdge reads
  // nothing but stored samples.
  Skin Weave() {
    Sample();
    // CrossEdge looks one sample back for neighbouring cells and one ahead along the edge, so the
    // outermost layers are left out.
    ForEachIndex(glm::ivec3(1), count - 1, 1, [this](glm::ivec3 at) {
      for (int axis = 0; axis < 3; ++axis) {
        CrossEdge(at, axis);
      }
    });
    return std::move(skin);
  }

 private:
  size_t Index(glm::ivec3 at) const { return (static_cast<size_t>(at.z) * count.y + at.y) * count.x + at.x; }
  glm::vec3 Position(glm::vec3 at) const { return origin + at * cell; }

  /// Blocks that are well clear of the skin need only their sign, so they share one sample.
  void Sample() {
    ForEachIndex(glm::ivec3(0), count, BLOCK, [this](glm::ivec3 block) {
      const float centre = blob.Distance(Position(glm::vec3(block) + (BLOCK - 1) / 2.0f));
      // The farthest sample lies 1.5 * sqrt(3), about 2.6 cells, from the block's centre, while
      // the threshold is 5 cells. The sign therefore holds for the whole block as long as Distance
      // grows less than about 1.9 times as fast as real distance.
      const bool clear = std::abs(centre) > BLOCK * cell * 1.25f;
      // The sample count is odd, so the last block in each direction is cut short here.
      ForEachIndex(block, glm::min(block + BLOCK, count), 1,
                   [&](glm::ivec3 at) { samples[Index(at)] = clear ? centre : blob.Distance(Position(at)); });
    });
  }

  void CrossEdge(glm::ivec3 at, int axis) {
    const glm::ivec3 along = Unit(axis);
    const bool inside = samples[Index(at)] < 0;
    // A sample of exactly zero counts as outside, here and in MeanCrossing; both must agree or a
    // cell could be asked for a crossing it lacks.
    if (inside == (samples[Index(at + along)] < 0)) {
      return;
    }
    // Swapping u and v reverses the winding, so the triangle's cross product points from inside to
    // outside. For an x edge that starts inside, u is y and v is z, and y cross z is +x.
    const glm::ivec3 u = Unit(axis + (inside ? 1 : 2));
    const glm::ivec3 v = Unit(axis + (inside ? 2 : 1));
    // These are the four cells around the edge, in ring order; a cell is named by its lowest
    // corner.
    const std::array quad{PointOf(at - u - v), PointOf(at - v), PointOf(at), PointOf(at - u)};
    skin.Triangles.push_back({{quad[0], quad[1], quad[2]}});
    skin.Triangles.push_back({{quad[0], quad[2], quad[3]}});
  }

  uint32_t PointOf(glm::ivec3 at) {
    // The cell's index serves as key, so neighbouring quads share the point. The size is read
    // before the push below, which makes it the new point's index.
    const auto [entry, isNew] = pointByCell.try_emplace(Index(at), static_cast<uint32_t>(skin.Points.size()));
    if (isNew) {
      glm::vec3 point = Position(MeanCrossing(at));
      // One step along the normal brings the average onto the surface. The clamp stops a misjudged
      // distance from moving it more than half a cell.
      point -= blob.Normal(point) * std::clamp(blob.Distance(point), -cell / 2, cell / 2);
      skin.Points.push_back(point);
    }
    return entry->second;
  }

  glm::vec3 MeanCrossing(glm::ivec3 at) const {
    glm::vec4 sum{0};
    for (int axis = 0; axis < 3; ++axis) {
      // The range is one long on the axis and two on the others: four edges per axis, twelve per
      // cell.
      ForEachIndex(at, at + 2 - Unit(axis), 1, [&](glm::ivec3 start) {
        const float from = samples[Index(start)];
        const float to = samples[Index(start + Unit(axis))];
        if ((from < 0) != (to < 0)) {
          // Distances of -0.01 and 0.03 put the crossing at 0.25 of the edge. The fourth component
          // counts crossings for the mean, and is at least one because PointOf is asked just for
          // cells beside a crossed edge.
          sum += glm::vec4(glm::vec3(start) + glm::vec3(Unit(axis)) * (from / (from - to)), 1);
        }
      });
    }
    return glm::vec3(sum) / sum.w;
  }

  static glm::ivec3 Unit(int axis) { return {axis % 3 == 0, axis % 3 == 1, axis % 3 == 2}; }

  const Blob& blob;
  float cell;
  glm::vec3 origin;
  glm::ivec3 count;
  std::vector<float> samples;
  std::unordered_map<size_t, uint32_t> pointByCell;
  Skin skin;
};

/// Cuts the triangles along the border of a shape and marks those within it.
void Paint(Skin& skin, const Shape& shape, int shapeIndex) {
  // A shape that is itself part of the skin lies just under it, so its paint has to reach a little further.
  const float reach = shape.Use == Shape::Role::Paint ? 0 : shape.Blend / 4 + 0.004f;
  // Covers the points that existed before the cut. Points added below have no entry and need none,
  // as the loop visits the old triangles alone.
  std::vector<float> depth;
  for (const glm::vec3 point : skin.Points) {
    depth.push_back(shape.Distance(point) - reach);
  }

  std::map<std::pair<uint32_t, uint32_t>, uint32_t> pointByEdge;
  const auto crossing = [&](uint32_t a, uint32_t b) {
    // The ordered pair makes both triangles on an edge find the same cut point, so no gap opens
    // between them.
    const auto [entry, isNew] =
        pointByEdge.try_emplace(std::minmax(a, b), static_cast<uint32_t>(skin.Points.size()));
    if (isNew) {
      // One depth is negative and the other is not, so the divisor cannot be zero. The clamp keeps
      // the cut off the corners, where it would leave slivers.
      const float share = std::clamp(depth[a] / (depth[a] - depth[b]), 0.02f, 0.98f);
      skin.Points.push_back(glm::mix(skin.Points[a], skin.Points[b], share));
    }
    return entry->second;
  };
  const auto covered = [&](uint32_t point) { return depth[point] < 0; };

  std::vector<Triangle> result;
  for (auto [corners, paintedBy] : skin.Triangles) {
    const auto coveredCount = std::ranges::count_if(corners, covered);
    if (coveredCount == 0 || coveredCount == 3) {
      // A fully covered triangle takes the new paint even if an earlier shape had painted it.
      result.push_back({corners, coveredCount == 3 ? shapeIndex : paintedBy});
      continue;
    }
    const bool loneIsCovered = coveredCount == 1;
    // Brings the corner that differs from the other two to the front. Rotating, unlike swapping,
    // preserves the winding.
    std::ranges::rotate(corners, std::ranges::find(corners, loneIsCovered, covered));
    const auto [lone, second, third] = corners;
    const uint32_t towardsSecond = crossing(lone, second);
    const uint32_t towardsThird = crossing(lone, third);
    const int otherPaint = loneIsCovered ? paintedBy : shapeIndex;
    // The tip at the lone corner becomes one triangle and the remaining four-sided piece becomes
    // two.
    result.push_back({{lone, towardsSecond, towardsThird}, loneIsCovered ? shapeIndex : paintedBy});
    result.push_back({{towardsSecond, second, third}, otherPaint});
    result.push_back({{towardsSecond, third, towardsThird}, otherPaint});
  }
  skin.Triangles = std::move(result);
}

/// Gives each paint its own vertices. The simplifier keeps the seams between them in shape.
Surface SplitByPaint(const Skin& skin, const Blob& blob) {
  Surface surface;
  std::unordered_map<uint64_t, uint32_t> vertexByKey;
  for (const auto& [corners, paintedBy] : skin.Triangles) {
    for (const uint32_t point : corners) {
      // Adding one makes UNPAINTED zero, so the upper half stays non-negative: point 7 under shape
      // 2 has the key 3 << 32 | 7.
      const uint64_t key = static_cast<uint64_t>(paintedBy + 1) << 32 | point;
      const auto [entry, isNew] =
          vertexByKey.try_emplace(key, static_cast<uint32_t>(surface.Vertices.size()));
      if (isNew) {
        // Dereferencing Paint relies on MeshBlob passing just shapes that have one to Paint.
        surface.Vertices.push_back(
            {.Position = skin.Points[point],
             .Look = paintedBy == UNPAINTED ? blob.Look : *blob.Shapes[paintedBy].Paint});
      }
      surface.Indices.push_back(entry->second);
    }
  }
  return surface;
}

// Needs at least one vertex, which MeshBlob ensures by returning early for an empty skin.
void Simplify(Surface& surface, float tolerance) {
  auto& [vertices, indices] = surface;
  const float* positions = &vertices.front().Position.x;
  constexpr size_t STRIDE = sizeof(SurfaceVertex);
  // The simplifier takes its error relative to the mesh's size: a tolerance of 0.004 on a scale of
  // 2 becomes 0.002.
  const float relativeError = tolerance / meshopt_simplifyScale(positions, vertices.size(), STRIDE);
  // The target count is zero, so the error limit decides where simplifying stops.
  indices.resize(meshopt_simplify(indices.data(), indices.data(), indices.size(), positions, vertices.size(),
                                  STRIDE, 0, relativeError, 0, nullptr));
  meshopt_optimizeVertexCache(indices.data(), indices.data(), indices.size(), vertices.size());
  // Runs after the triangles are in their final order, because it sorts vertices by first use and
  // drops those no longer used.
  vertices.resize(meshopt_optimizeVertexFetch(vertices.data(), indices.data(), indices.size(),
                                              vertices.data(), vertices.size(), STRIDE));
}

}  // namespace

Surface MeshBlob(const Blob& blob, float cell, float tolerance) {
  Skin skin = Net(blob, cell).Weave();
  if (skin.Triangles.empty()) {
    return {};
  }
  // Shapes paint in list order, so a later one wins where two overlap.
  for (size_t i = 0; i < blob.Shapes.size(); ++i) {
    if (blob.Shapes[i].Paint) {
      Paint(skin, blob.Shapes[i], static_cast<int>(i));
    }
  }
  Surface surface = SplitByPaint(skin, blob);
  Simplify(surface, tolerance);
  for (SurfaceVertex& vertex : surface.Vertices) {
    // Taken from the blob and not from the triangles, so the doubled vertices along a paint seam
    // get equal normals and the shading shows no crease.
    vertex.Normal = blob.Normal(vertex.Position);
    blob.Weigh(vertex);
  }
  return surface;
}

}  // namespace tarvo::pack
