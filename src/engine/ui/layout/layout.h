#pragma once

#include <optional>

#include "engine/scene/component.h"

namespace tarvo {

/// A component whose content asks for room: a label, a layout group. Heights are asked once widths are
/// settled.
class LayoutContent {
 public:
  virtual float PreferredLength(int axis) const = 0;

 protected:
  ~LayoutContent() = default;
};

/// Sizes and places what is below the canvases, once a frame after the late updates: first every width, then
/// every height.
class Layout {
 public:
  /// Lays out a branch at once, for code that reads sizes or positions right after changing it.
  static void Rebuild(Node& root);

  /// The room that a node's content asks for; nothing when it has no such content.
  static std::optional<float> ContentLength(const Node& node, int axis);
};

/// Keeps its node as wide or as tall as the node's content.
class SizeFitter : public Component {
 public:
  void Describe(Fields& fields) override;

  /// Nothing for an axis that it leaves alone.
  std::optional<float> FittedLength(int axis) const;

 private:
  bool fits[2] = {false, false};
  float least[2] = {0, 0};
  std::optional<float> most[2];
};

/// Tells the row, column or grid above how to treat this node.
class LayoutItem : public Component {
 public:
  void Describe(Fields& fields) override;

  bool TakesRoom() const;

  bool Collapses = false;  ///< It takes no room while its image has no sprite or its label no text.
  bool Ignored = false;    ///< It keeps its own anchors and takes no room.
  float Grow = 0;          ///< When above 0, its share of the room that the other items leave.
};

}  // namespace tarvo
