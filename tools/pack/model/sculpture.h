#pragma once

#include <glm/glm.hpp>

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "pack/image/bitmap.h"
#include "pack/model/skeleton.h"
#include "pack/model/surface.h"

namespace tarvo::pack {

using ColorSet = std::array<glm::vec4, COLOR_SLOT_COUNT>;

enum class Blending { Opaque, Alpha, Additive };

/// Triangles that are drawn with one call.
struct Batch {
  Surface Triangles;
  std::shared_ptr<const Bitmap> Picture;
  Blending Blend = Blending::Opaque;
  int Joint = 0;  ///< What it moves with, in a sculpture that is not skinned.
};

/// A shape description made into triangles: the one source of both the glTF file and the pictures.
struct Sculpture {
  Skeleton Rig;
  std::vector<Batch> Batches;
  ColorSet Colors{};
  bool Skinned = false;
  bool Toon = true;  ///< Otherwise its light is painted on and it has no outline.
  float OutlineWidth = 0;

  size_t TriangleCount() const {
    size_t count = 0;
    for (const Batch& batch : Batches) {
      count += batch.Triangles.TriangleCount();
    }
    return count;
  }
};

}  // namespace tarvo::pack
