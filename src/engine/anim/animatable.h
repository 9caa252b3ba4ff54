#pragma once

#include <glm/vec4.hpp>

#include <functional>
#include <optional>
#include <string_view>

namespace tarvo {

/// Up to four numbers that a clip can drive.
struct AnimatedProperty {
  std::function<glm::vec4()> Get;
  std::function<void(const glm::vec4&)> Set;
};

/// Clips write the described fields of any component directly. A component for which that is not enough also
/// derives from this.
class Animatable {
 public:
  /// A property that is not a plain field. Asked before the field table.
  virtual std::optional<AnimatedProperty> FindAnimatedProperty(std::string_view /*name*/) {
    return std::nullopt;
  }
  /// A clip has changed one of the fields.
  virtual void OnAnimated() {}

 protected:
  ~Animatable() = default;
};

}  // namespace tarvo
