#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/matrix_transform.hpp>

namespace tarvo::pack {

/// The rotation for Euler angles in degrees, applied Z, X, Y as everywhere in the game.
inline glm::mat4 Rotation(glm::vec3 degrees) {
  const glm::vec3 angle = glm::radians(degrees);
  const glm::mat4 yaw = glm::rotate(glm::mat4(1), angle.y, {0, 1, 0});
  return glm::rotate(glm::rotate(yaw, angle.x, {1, 0, 0}), angle.z, {0, 0, 1});
}

/// Scales, then turns, then moves.
inline glm::mat4 Placement(glm::vec3 at, glm::vec3 turn = {}, glm::vec3 scale = glm::vec3(1)) {
  return glm::scale(glm::translate(glm::mat4(1), at) * Rotation(turn), scale);
}

/// Swaps left and right.
inline glm::mat4 MirrorX() {
  return Placement({}, {}, {-1, 1, 1});
}

inline glm::vec3 TransformPoint(const glm::mat4& matrix, glm::vec3 point) {
  return matrix * glm::vec4(point, 1);
}

}  // namespace tarvo::pack
