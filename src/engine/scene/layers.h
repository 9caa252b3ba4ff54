#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace tarvo {

/// One bit for each layer.
using LayerMask = std::uint32_t;

/// The named render layers. Every node is on one; a camera draws those in its mask.
class Layers {
 public:
  static constexpr int DEFAULT = 0;
  static constexpr int UI = 3;
  static constexpr int COUNT = 32;
  static constexpr LayerMask ALL = ~LayerMask{0};

  static std::optional<int> Find(std::string_view name);
  /// Throws for a name that is not a layer.
  static int Named(std::string_view name);
  static std::string_view NameOf(int layer);

  static constexpr LayerMask Mask(int layer) { return LayerMask{1} << layer; }
  static LayerMask Mask(std::string_view name) { return Mask(Named(name)); }
};

}  // namespace tarvo
