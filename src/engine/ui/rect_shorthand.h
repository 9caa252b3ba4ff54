#pragma once

#include <optional>

#include "engine/scene/maths.h"

namespace tarvo {

/// One of the nine places in a rectangle, written "top-left", "top", "center", "right" and so on, or as two
/// fractions from the bottom left corner.
struct Alignment {
  Vec2 Point{0.5f};
};

template <>
struct FieldTraits<Alignment> {
  static void Read(Alignment& value, const Json& json, ReadContext& context);
};

/// Distances from the four edges, written as one number, as [horizontal, vertical] or as [left, top, right,
/// bottom].
struct Insets {
  Vec2 Min{0};  ///< Left and bottom.
  Vec2 Max{0};  ///< Right and top.

  Rect Shrink(const Rect& rect) const { return Rect::FromMinMax(rect.Min() + Min, rect.Max() - Max); }
  Vec2 Total() const { return Min + Max; }
};

template <>
struct FieldTraits<Insets> {
  static void Read(Insets& value, const Json& json, ReadContext& context);
};

/// The short way to place a rectangle in a template, described in docs/ui.md. Each axis is settled by itself:
/// with two edges or no length it stretches; otherwise it is pinned to its one edge, or else to "anchor".
struct RectShorthand {
  /// One axis of a rectangle.
  struct Span {
    float AnchorMin;
    float AnchorMax;
    float Pivot;
    float Position;
    float SizeDelta;
  };

  void Describe(Fields& fields);
  /// Applies the shorthand to what the long fields say. An authored pivot is kept.
  Span Resolve(int axis, Span span, bool hasPivot) const;

  std::optional<Alignment> Anchor;
  std::optional<Vec2> Size;
  std::optional<float> Lengths[2];
  std::optional<float> LowEdges[2];
  std::optional<float> HighEdges[2];
  Insets Margin;
  Vec2 Offset{0};
};

}  // namespace tarvo
