#pragma once

#include <vector>

#include "engine/scene/maths.h"

namespace tarvo {

/// Colours along a line from 0 to 1. Written as one colour, as a list of evenly spaced ones, or as a list of
/// `{"at": 0.8, "color": "#FFFFFF00"}`.
struct Gradient {
  struct Stop {
    float At = 0;
    tarvo::Color Color;

    void Describe(Fields& fields);
  };

  Gradient() = default;
  Gradient(Color color) : Stops{{0, color}} {}

  /// White when there are no stops.
  Color Evaluate(float at) const;

  std::vector<Stop> Stops;  ///< In rising order.
};

template <>
struct FieldTraits<Gradient> {
  static void Read(Gradient& gradient, const Json& json, ReadContext& context);
};

}  // namespace tarvo
