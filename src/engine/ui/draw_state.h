#pragma once

#include <optional>

#include "engine/scene/node.h"

namespace tarvo {

class DrawList;

/// What a branch of a canvas inherits from the nodes above it while it is drawn.
struct DrawState {
  /// Scales and shifts the branch about a point in `node`'s space, for the eye only: layout, pointers and the
  /// nodes' own transforms know nothing of it.
  void Distort(const Node& node, Vec2 about, float scale, Vec2 shift = Vec2(0)) {
    const Vec3 fixed = node.TransformPoint({about, 0});
    const Vec3 moved = node.TransformPoint({about + shift, 0});
    Distortion = Distortion * ComposeMatrix(moved - fixed * scale, NO_ROTATION, Vec3(scale));
  }
  Mat4 ToWorld(const Node& node) const { return Distortion * node.LocalToWorld(); }

  Mat4 Distortion{1};
  Color Tint{};
  std::optional<Rect> Clip{};  ///< In pixels.
};

/// A component that changes how its node and everything below it is drawn.
class DrawModifier {
 public:
  virtual void Modify(DrawState& state, const DrawList& list) const = 0;

 protected:
  ~DrawModifier() = default;
};

/// Calls `action` for each enabled component of a node that is a `T`. The action may add components.
template <class T, class Action>
void ForEachEnabled(const Node& node, Action action) {
  for (std::size_t i = 0; i < node.Components().size(); ++i) {
    Component* component = node.Components()[i].get();
    if (auto* match = component->IsEnabled() ? dynamic_cast<T*>(component) : nullptr) action(*match);
  }
}

}  // namespace tarvo
