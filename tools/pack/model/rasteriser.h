#pragma once

#include <glm/glm.hpp>

#include <optional>

#include "pack/image/bitmap.h"
#include "pack/model/sculpture.h"

namespace tarvo::pack {

/// What a picture shows of a sculpture.
struct Shot {
  glm::ivec2 Size{256};
  glm::vec3 Target{0};     ///< In the middle of the picture.
  glm::vec2 Look{180, 0};  ///< The camera's yaw and pitch in degrees; yaw 180 meets a model's face.
  float Distance = 6;
  float Span = 2;                  ///< Metres from the picture's bottom to its top, at the target.
  float Outline = 1;               ///< Scales the ink outline, which small pictures need bolder.
  std::optional<ColorSet> Colors;  ///< In place of the sculpture's own, for a picture of another colour set.
};

/// Draws a posed sculpture on a clear background, shaded as the game shades it. Needs no graphics hardware.
Bitmap Photograph(const Sculpture& sculpture, const Pose& pose, const Shot& shot);

/// Lays `top` over `bottom`, with its top left corner at `at`.
void DrawOver(Bitmap& bottom, const Bitmap& top, glm::ivec2 at = {});

}  // namespace tarvo::pack
