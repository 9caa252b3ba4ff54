/*
 * Renders a sculpture in software. Photograph has CameraSkinning work out one matrix per joint,
 * and DrawBatch uses them to bring vertices into camera space and passes triangles to a Film. The
 * Film cuts them at the near plane, fills them against a depth buffer and finally averages its
 * fine samples into a bitmap. Colours are premultiplied inside the Film and straight in bitmaps,
 * so ReadPixel and WritePixel mark the border between the two.
 */
#include "pack/model/rasteriser.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "pack/model/transform.h"

namespace tarvo::pack {
namespace {

// Fill divides by depth, so whatever lies nearer than this is cut away first.
constexpr float NEAR_PLANE = 0.1f;
const glm::vec3 INK = glm::vec3(0x1B, 0x16, 0x38) / 255.0f;
const glm::vec3 SHADE_TINT{0.72f, 0.64f, 0.82f};
const glm::vec3 RIM_COLOR{1.0f, 0.88f, 0.66f};
// Both in camera space, where +Z points away from the viewer.
const glm::vec3 TOWARDS_LIGHT = glm::normalize(glm::vec3(0.45f, 0.62f, -0.65f));
// With no Z part, this leaves surfaces that face the viewer alone and catches only those turned to
// the upper left.
const glm::vec3 TOWARDS_RIM = glm::normalize(glm::vec3(-0.8f, 0.6f, 0));

glm::vec4 ReadPixel(const Bitmap& bitmap, int x, int y) {
  // Clamping repeats the border pixels, which lets SampleSmoothly ask for a neighbour outside the
  // picture.
  const uint8_t* pixel = bitmap.At(std::clamp(x, 0, bitmap.Width - 1), std::clamp(y, 0, bitmap.Height - 1));
  return glm::vec4(pixel[0], pixel[1], pixel[2], pixel[3]) / 255.0f;
}

void WritePixel(Bitmap& bitmap, int x, int y, glm::vec4 premultiplied) {
  // A fully transparent pixel has no colour to recover and becomes black. The half added below
  // rounds to the nearest byte, so 1.0 becomes 255.5 and is cut to 255.
  const glm::vec3 straight = premultiplied.a > 0 ? glm::vec3(premultiplied) / premultiplied.a : glm::vec3(0);
  const glm::vec4 bytes = glm::clamp(glm::vec4(straight, premultiplied.a), 0.0f, 1.0f) * 255.0f + 0.5f;
  for (int channel = 0; channel < 4; ++channel) {
    bitmap.At(x, y)[channel] = static_cast<uint8_t>(bytes[channel]);
  }
}

glm::vec4 Premultiplied(glm::vec4 color) {
  return {glm::vec3(color) * color.a, color.a};
}

glm::vec4 SampleSmoothly(const Bitmap& bitmap, glm::vec2 uv) {
  // Pixel centres lie at halves: in a picture 4 wide, u = 0.5 gives 1.5, an even mix of pixels 1
  // and 2. Rounding down, not towards zero, keeps the share positive left of the first centre.
  const glm::vec2 at = uv * glm::vec2(bitmap.Width, bitmap.Height) - 0.5f;
  const glm::ivec2 corner = glm::floor(at);
  const glm::vec2 share = at - glm::vec2(corner);
  const auto row = [&](int y) {
    return glm::mix(ReadPixel(bitmap, corner.x, y), ReadPixel(bitmap, corner.x + 1, y), share.x);
  };
  return glm::mix(row(corner.y), row(corner.y + 1), share.y);
}

glm::vec3 ToonShade(glm::vec3 albedo, glm::vec3 normal) {
  // The narrow ranges make nearly hard edges between light and shade, with just enough of a ramp
  // to avoid jagged steps.
  const float lit = glm::smoothstep(0.16f, 0.22f, glm::dot(normal, TOWARDS_LIGHT));
  const float rim = glm::smoothstep(0.78f, 0.82f, glm::dot(normal, TOWARDS_RIM));
  return glm::mix(albedo * glm::mix(SHADE_TINT, glm::vec3(1), lit), RIM_COLOR, rim * 0.35f);
}

/// A vertex in camera space.
struct Corner {
  glm::vec3 Position;
  glm::vec3 Normal;
  glm::vec4 Color;
  glm::vec2 Uv;
  float Glow;
};

// The weights must add up to 1. A blended normal is generally shorter than 1, so the shading
// normalises it again.
Corner Blend(const std::array<Corner, 3>& corners, glm::vec3 weights) {
  const auto mix = [&](auto member) {
    return corners[0].*member * weights.x + corners[1].*member * weights.y + corners[2].*member * weights.z;
  };
  return {mix(&Corner::Position), mix(&Corner::Normal), mix(&Corner::Color), mix(&Corner::Uv),
          mix(&Corner::Glow)};
}

/// A colour and depth buffer, several times finer than the picture that it becomes.
class Film {
 public:
  explicit Film(const Shot& shot)
      : grain(shot.Size.x * shot.Size.y <= 300 * 300 ? 3 : 2),
        size(shot.Size * grain),
        focalLength(static_cast<float>(size.y) * shot.Distance / shot.Span),
        colors(static_cast<size_t>(size.x) * size.y, glm::vec4(0)),
        nearness(colors.size(), 0) {}

  /// Draws the triangles that face the camera. `shade` gives the colour at a point of one.
  template <typename Shade>
  void Draw(const std::array<Corner, 3>& triangle, Blending blend, Shade shade) {
    // A triangle that crosses the near plane keeps 3 corners when one is in front and 4 when two
    // are. Corners are collected in their old order, so the facing test in Fill still holds.
    const auto inFront = [](const Corner& corner) { return corner.Position.z >= NEAR_PLANE; };
    if (std::ranges::all_of(triangle, inFront)) {
      Fill(triangle, blend, shade);
      return;
    }
    std::vector<Corner> kept;
    for (int from = 0; from < 3; ++from) {
      const int to = (from + 1) % 3;
      if (inFront(triangle[from])) {
        kept.push_back(triangle[from]);
      }
      if (inFront(triangle[from]) != inFront(triangle[to])) {
        // This finds where the edge meets the plane. From depth 0.3 to -0.1 the weight is (0.1 -
        // 0.3) / (-0.1 - 0.3) = 0.5. The depths lie on different sides of the plane, so the
        // divisor is not zero.
        glm::vec3 weights{0};
        weights[to] =
            (NEAR_PLANE - triangle[from].Position.z) / (triangle[to].Position.z - triangle[from].Position.z);
        weights[from] = 1 - weights[to];
        kept.push_back(Blend(triangle, weights));
      }
    }
    // The corners form a fan around the first: four give two triangles, and none gives nothing.
    for (size_t i = 2; i < kept.size(); ++i) {
      Fill({kept[0], kept[i - 1], kept[i]}, blend, shade);
    }
  }

  Bitmap Develop() const {
    Bitmap bitmap(size.x / grain, size.y / grain);
    for (int y = 0; y < bitmap.Height; ++y) {
      for (int x = 0; x < bitmap.Width; ++x) {
        // Averaging premultiplied colours keeps edges clean: one opaque red sample among four
        // empty ones' places, at a grain of 2, gives red with alpha 0.25, not a darker red.
        glm::vec4 sum{0};
        for (int i = 0; i < grain * grain; ++i) {
          sum += colors[Index(x * grain + i % grain, y * grain + i / grain)];
        }
        WritePixel(bitmap, x, y, sum / static_cast<float>(grain * grain));
      }
    }
    return bitmap;
  }

 private:
  size_t Index(int x, int y) const { return static_cast<size_t>(y) * size.x + x; }

  template <typename Shade>
  void Fill(const std::array<Corner, 3>& triangle, Blending blend, Shade shade) {
    std::array<glm::dvec2, 3> at;
    glm::vec3 inverseDepth;
    for (int i = 0; i < 3; ++i) {
      const glm::vec3 position = triangle[i].Position;
      inverseDepth[i] = 1 / position.z;
      // The origin goes to the middle of the film, and Y is negated because rows count downwards.
      at[i] = glm::vec2(size) / 2.0f + glm::vec2(position.x, -position.y) * focalLength * inverseDepth[i];
    }
    const auto side = [](glm::dvec2 a, glm::dvec2 b, glm::dvec2 point) {
      return (b.x - a.x) * (point.y - a.y) - (b.y - a.y) * (point.x - a.x);
    };
    const double area = side(at[0], at[1], at[2]);
    // Triangles that are seen from behind or edge-on stop here. The outline in DrawBatch relies on
    // this.
    if (area <= 0) {
      return;
    }
    const glm::ivec2 low =
        glm::clamp(glm::min(at[0], glm::min(at[1], at[2])), glm::dvec2(0), glm::dvec2(size));
    // The upper limit is exclusive, hence the added 1. Clamping both limits leaves an empty range
    // for a triangle outside the film.
    const glm::ivec2 high =
        glm::clamp(glm::max(at[0], glm::max(at[1], at[2])) + 1.0, glm::dvec2(0), glm::dvec2(size));
    for (int y = low.y; y < high.y; ++y) {
      for (int x = low.x; x < high.x; ++x) {
        const glm::dvec2 point(x + 0.4999, y + 0.5003);  // Off centre, so that no edge is blended twice.
        // Each share belongs to the corner opposite its edge, and the three add up to the area.
        const glm::dvec3 share(side(at[1], at[2], point), side(at[2], at[0], point),
                               side(at[0], at[1], point));
        if (share.x < 0 || share.y < 0 || share.z < 0) {
          continue;
        }
        // Dividing by depth makes the blend follow perspective. Halfway across the screen between
        // depths 1 and 3, the weights 0.5 and 0.167 add up to 0.667 and become 0.75 and 0.25,
        // which is depth 1.5.
        const glm::vec3 weights = glm::vec3(share / area) * inverseDepth;
        const float near = weights.x + weights.y + weights.z;
        // The buffer starts at 0, which is infinitely far. At equal depth, whatever was drawn
        // first stays.
        if (near > nearness[Index(x, y)]) {
          Expose(Index(x, y), shade(Blend(triangle, weights / near)), near, blend);
        }
      }
    }
  }

  // Only opaque colour records its depth. The other two are hidden by nearer opaque surfaces but
  // do not hide each other, so they mix in the order they are drawn.
  void Expose(size_t index, glm::vec4 color, float near, Blending blend) {
    glm::vec4& target = colors[index];
    switch (blend) {
      case Blending::Opaque:
        target = {glm::vec3(color), 1};
        nearness[index] = near;
        break;
      case Blending::Alpha:
        target = Premultiplied(color) + target * (1 - color.a);
        break;
      case Blending::Additive:
        // This adds light but no coverage: the alpha of the pixel stays as it was.
        target = glm::min(target + glm::vec4(glm::vec3(color) * color.a, 0), 1.0f);
        break;
    }
  }

  // The constructor depends on the order of these members: the size needs the grain, the focal
  // length needs the size, and the buffers follow from those.
  int grain;
  glm::ivec2 size;
  // In fine pixels. Something as tall as the shot's span, at the shot's distance, exactly fills
  // the height of the film.
  float focalLength;
  std::vector<glm::vec4> colors;  ///< Premultiplied.
  std::vector<float> nearness;    ///< One over the depth.
};

/// For each joint, what takes a vertex from where it was built into camera space.
std::vector<glm::mat4> CameraSkinning(const Skeleton& rig, const Pose& pose, const Shot& shot) {
  // The camera sits back from the target along its own Z axis, so the target ends up at a depth
  // equal to the distance.
  const glm::mat4 camera =
      Placement(shot.Target, {shot.Look.y, shot.Look.x, 0}) * Placement({0, 0, -shot.Distance});
  std::vector<glm::mat4> matrices = rig.Place(pose);
  for (size_t i = 0; i < matrices.size(); ++i) {
    // Read from right to left: the vertex is first taken relative to its joint's place in the
    // skeleton, then posed, then seen from the camera.
    matrices[i] = glm::inverse(camera) * matrices[i] * Placement(-rig.Joints[i].At);
  }
  return matrices;
}

void DrawBatch(Film& film, const Sculpture& sculpture, const ColorSet& colors, const Batch& batch,
               const std::vector<glm::mat4>& skinning, float outlineWidth) {
  std::vector<Corner> corners;
  std::vector<Corner> hull;
  for (const SurfaceVertex& vertex : batch.Triangles.Vertices) {
    // The four weights are used as they are, so they are expected to add up to 1. An unused place
    // still needs a valid joint index.
    glm::mat4 matrix(0);
    for (int i = 0; i < 4; ++i) {
      matrix += skinning[vertex.Joints[i]] * vertex.Weights[i];
    }
    const Finish& look = vertex.Look;
    // Slots count from 1, and 0 means that the colour is not tinted: slot 1 takes the first colour
    // of the set.
    corners.push_back(
        {TransformPoint(matrix, vertex.Position), glm::normalize(glm::mat3(matrix) * vertex.Normal),
         look.Slot > 0 ? look.Color * colors[look.Slot - 1] : look.Color, vertex.Uv, look.Glow});
    // The hull is the same mesh pushed out along its normals. Where faces share a normal at an
    // edge, it stays closed.
    hull.push_back(corners.back());
    hull.back().Position += hull.back().Normal * outlineWidth * look.Outline;
  }

  const auto shade = [&](const Corner& point) {
    const glm::vec4 color =
        batch.Picture ? point.Color * SampleSmoothly(*batch.Picture, point.Uv) : point.Color;
    if (!sculpture.Toon) {
      return color;
    }
    // Glow fades the shading out: at 1 the plain colour shows, without shade or rim.
    return glm::vec4(glm::mix(ToonShade(color, glm::normalize(point.Normal)), glm::vec3(color), point.Glow),
                     color.a);
  };
  const std::vector<uint32_t>& index = batch.Triangles.Indices;
  for (size_t i = 0; i < index.size(); i += 3) {
    film.Draw({corners[index[i]], corners[index[i + 1]], corners[index[i + 2]]}, batch.Blend, shade);
    if (sculpture.Toon && outlineWidth > 0) {
      // Swapping two corners reverses the facing, so only the far side of the hull is drawn. The
      // shape covers its middle and leaves a rim of ink, which is opaque whatever the blending of
      // the batch.
      film.Draw({hull[index[i]], hull[index[i + 2]], hull[index[i + 1]]}, Blending::Opaque,
                [](const Corner&) { return glm::vec4(INK, 1); });
    }
  }
}

}  // namespace

Bitmap Photograph(const Sculpture& sculpture, const Pose& pose, const Shot& shot) {
  Film film(shot);
  const std::vector<glm::mat4> skinning = CameraSkinning(sculpture.Rig, pose, shot);
  // Opaque batches go first, because the others are tested against their depths and mixed with
  // their colours.
  for (const Blending blend : {Blending::Opaque, Blending::Alpha, Blending::Additive}) {
    for (const Batch& batch : sculpture.Batches) {
      if (batch.Blend == blend) {
        DrawBatch(film, sculpture, shot.Colors.value_or(sculpture.Colors), batch, skinning,
                  sculpture.OutlineWidth * shot.Outline);
      }
    }
  }
  return film.Develop();
}

void DrawOver(Bitmap& bottom, const Bitmap& top, glm::ivec2 at) {
  // The limits cut off whatever hangs over an edge, so `at` may be negative: at x = -3, drawing
  // starts with column 3 of the top picture.
  for (int y = std::max(at.y, 0); y < std::min(at.y + top.Height, bottom.Height); ++y) {
    for (int x = std::max(at.x, 0); x < std::min(at.x + top.Width, bottom.Width); ++x) {
      const glm::vec4 over = Premultiplied(ReadPixel(top, x - at.x, y - at.y));
      WritePixel(bottom, x, y, over + Premultiplied(ReadPixel(bottom, x, y)) * (1 - over.a));
    }
  }
}

}  // namespace tarvo::pack
