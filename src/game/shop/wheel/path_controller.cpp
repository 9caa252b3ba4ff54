/*
 * Turns one number into a pose on a polyline. Every update passes the shared points to the static
 * `Place`, which does the arithmetic without touching the scene, and writes the result to the
 * node's local transform; with no points or no placement the node stays as it was.
 */
#include "game/shop/wheel/path_controller.h"

#include <cmath>

namespace tarvo {
namespace {

const RegisterComponent<PathController> REGISTRATION("PathController");

}  // namespace

void PathController::Describe(Fields& fields) {
  fields.Optional("PathPosition", PathPosition);
  fields.Optional("ForwardShift", ForwardShift);
}

std::optional<PathController::Placement> PathController::Place(const std::vector<Vec3>& points,
                                                               float position, float forwardShift) {
  const std::size_t count = points.size();
  if (count < 2) return std::nullopt;
  // Whole turns drop out, so 2.25 and -0.75 both mean a quarter of the way; with 5 points both
  // give t = 1, the start of the second segment.
  const float t = (position - std::floor(position)) * static_cast<float>(count - 1);
  const auto i = static_cast<std::size_t>(t);
  // A tiny negative position can round to a fraction of exactly 1, which would otherwise read past
  // the last point.
  if (i + 1 >= count) return std::nullopt;
  const float u = t - static_cast<float>(i);

  Vec3 direction = points[i + 1] - points[i];
  // Towards the next segment, so that the heading turns smoothly.
  if (i + 2 < count) direction = direction * (1 - u) + (points[i + 2] - points[i + 1]) * u;
  direction = Normalized(direction);
  const Vec3 forward = Normalized(glm::cross(AXIS_UP, direction));
  return Placement{points[i] + (points[i + 1] - points[i]) * u + forward * forwardShift, forward};
}

void PathController::Update() {
  if (!PathPoints) return;
  const auto placement = Place(*PathPoints, PathPosition, ForwardShift);
  if (!placement) return;
  GetNode().SetLocalRotation(LookRotation(placement->Forward, AXIS_UP));
  GetNode().SetLocalPosition(placement->Position);
}

}  // namespace tarvo
