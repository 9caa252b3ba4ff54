#pragma once

#include <memory>

#include "engine/scene/behaviour.h"

namespace tarvo {

/// Places a boat of the prize wheel on the water path from one number: the fraction of `PathPosition` is how
/// far along the path it is. The boat faces the outside of the path and keeps world up.
class PathController : public Component {
 public:
  using Points = std::shared_ptr<const std::vector<Vec3>>;

  void Describe(Fields& fields) override;

  /// Where a boat at `position` stands and which way it faces; none on a path of fewer than two points.
  struct Placement {
    Vec3 Position;
    Vec3 Forward;
  };
  static std::optional<Placement> Place(const std::vector<Vec3>& points, float position, float forwardShift);

  float PathPosition = 0;
  Points PathPoints;
  float ForwardShift = 0;

 protected:
  void Update() override;
};

/// The water path of the prize-wheel scene: 300 points of an open hairpin, in the scene's local space.
const std::vector<Vec3>& FortuneWheelPathPoints();

}  // namespace tarvo
