/*
 * Reads the short layout notation from JSON and folds it into anchors, pivot, position and size.
 * The two `Read` functions turn names or number lists into fractions and edge distances. `Resolve`
 * then takes one axis at a time and adds to the span it is given.
 */
#include "engine/ui/rect_shorthand.h"

#include "engine/scene/references.h"

namespace tarvo {

void FieldTraits<Alignment>::Read(Alignment& value, const Json& json, ReadContext& context) {
  if (!json.IsString()) return ReadValue(value.Point, json, context);
  constexpr std::string_view NAMES[] = {"bottom-left", "bottom",   "bottom-right", "left",     "center",
                                        "right",       "top-left", "top",          "top-right"};
  const int index = std::ranges::find(NAMES, json.AsString()) - NAMES;
  if (index == std::ssize(NAMES)) throw JsonError("expected a place such as \"top-left\" or \"center\"");
  // The names run in rows of three from the bottom: "top-left" has index 6, so column 0 and row 2,
  // which halves to (0, 1).
  value.Point = Vec2(index % 3, index / 3) / 2.0f;
}

void FieldTraits<Insets>::Read(Insets& value, const Json& json, ReadContext&) {
  const auto sides = json.IsNumber() ? std::vector{json.AsFloat()} : FromJson<std::vector<float>>(json);
  if (sides.empty() || sides.size() == 3 || sides.size() > 4) throw JsonError("expected 1, 2 or 4 numbers");
  // Wrapping the index fills in short lists: with two numbers, bottom (3) reads entry 1 and right
  // (2) reads entry 0. Three would give the bottom the left's value, hence the refusal above.
  const auto side = [&](size_t index) { return sides[index % sides.size()]; };
  value = {.Min = {side(0), side(3)}, .Max = {side(2), side(1)}};
}

void RectShorthand::Describe(Fields& fields) {
  fields.Optional("anchor", Anchor);
  fields.Optional("size", Size);
  fields.Optional("width", Lengths[0]);
  fields.Optional("height", Lengths[1]);
  fields.Optional("left", LowEdges[0]);
  fields.Optional("bottom", LowEdges[1]);
  fields.Optional("right", HighEdges[0]);
  fields.Optional("top", HighEdges[1]);
  fields.Optional("margin", Margin);
  fields.Optional("pos", Offset);
}

RectShorthand::Span RectShorthand::Resolve(int axis, Span span, bool hasPivot) const {
  const std::optional<float> low = LowEdges[axis];
  const std::optional<float> high = HighEdges[axis];
  std::optional<float> length = Lengths[axis];
  if (!length && Size) length = (*Size)[axis];

  float side = Anchor ? Anchor->Point[axis] : 0.5f;
  if (low || high) side = low && high ? 0.5f : low ? 0 : 1;
  if (!hasPivot) span.Pivot = side;

  const float lowGap = low.value_or(Margin.Min[axis]);
  const float highGap = high.value_or(Margin.Max[axis]);
  if (length && !(low && high)) {
    span.AnchorMin = span.AnchorMax = LerpUnclamped(span.AnchorMin, span.AnchorMax, side);
    span.SizeDelta = *length;
    span.Position += lowGap * (1 - side) - highGap * side;
    // Keeps the edge in place under an authored pivot: `right` 10, `width` 100 and pivot 0.5 give
    // -10 - 50 = -60, so the right edge still ends at -10.
    if (low || high) span.Position += (span.Pivot - side) * *length;
  } else {
    // With `left` 10, `right` 30 and pivot 0.5 the size changes by -40 and the position by 5 - 15
    // = -10.
    span.SizeDelta -= lowGap + highGap;
    span.Position += lowGap * (1 - span.Pivot) - highGap * span.Pivot;
  }
  span.Position += Offset[axis];
  return span;
}

}  // namespace tarvo
