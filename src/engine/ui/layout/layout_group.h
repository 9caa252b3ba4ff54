#pragma once

#include <vector>

#include "engine/ui/layout/layout.h"
#include "engine/ui/rect_shorthand.h"

namespace tarvo {

class RectTransform;

/// Base of the components that place their node's active children, from the top left in sibling order.
class LayoutGroup : public Component, public LayoutContent {
 public:
  void Describe(Fields& fields) override;

  virtual void Arrange(int axis) = 0;

  Insets Padding;
  Alignment Align;  ///< Where the items gather when there is room to spare.

 protected:
  std::vector<RectTransform*> Items() const;
  /// The room inside the padding.
  float InnerLength(int axis) const;
  /// How far from the left or top the items start when they leave that much of the room empty.
  float LeadFor(int axis, float spare) const;
  /// Puts an item at a distance from the left or top of the room.
  void Put(RectTransform& item, int axis, float distance, float length) const;
};

/// A row or a column. Along it, an item keeps the length that its rectangle or its `SizeFitter` gives it; one
/// that stretches takes the length of its content or, with none, shares what is left. Across it, an item that
/// stretches fills the group.
class LinearLayout : public LayoutGroup {
 public:
  void Describe(Fields& fields) override;
  float PreferredLength(int axis) const override;
  void Arrange(int axis) override;

  float Spacing = 0;

 protected:
  explicit LinearLayout(int axis) : mainAxis(axis) {}

 private:
  void ArrangeAlong();
  void ArrangeAcross(int axis);

  int mainAxis;
};

class Row : public LinearLayout {
 public:
  Row();
};

class Column : public LinearLayout {
 public:
  Column();
};

/// Equal cells, filled row by row.
class Grid : public LayoutGroup {
 public:
  Grid();

  void Describe(Fields& fields) override;
  float PreferredLength(int axis) const override;
  void Arrange(int axis) override;

  Vec2 Cell{100};
  Vec2 Spacing{0};
  int Columns = 0;  ///< 0 is as many as fit.

 private:
  int ColumnCount() const;
  float CellsLength(int axis, int itemCount) const;
};

}  // namespace tarvo
