/*
 * Reads colour stops from their three written forms and blends between the two stops around a
 * position.
 */
#include "engine/particles/gradient.h"

namespace tarvo {

void Gradient::Stop::Describe(Fields& fields) {
  fields.Required("at", At);
  fields.Required("color", Color);
}

Color Gradient::Evaluate(float at) const {
  if (Stops.empty()) return Color::White();
  // Finds the first stop beyond `at`, so where two stops share a place the later one counts, and
  // the two blended below are never at the same place.
  const auto next = std::ranges::upper_bound(Stops, at, {}, &Stop::At);
  if (next == Stops.begin()) return next->Color;
  const Stop& previous = *(next - 1);
  if (next == Stops.end()) return previous.Color;
  return Lerp(previous.Color, next->Color, InverseLerp(previous.At, next->At, at));
}

void FieldTraits<Gradient>::Read(Gradient& gradient, const Json& json, ReadContext& context) {
  // A list that starts with a number is itself one colour.
  const bool isOneColor = !json.IsArray() || (json.Size() > 0 && json.At(0).IsNumber());
  const Json::Items items = isOneColor ? Json::Items(1, json) : json.AsArray();
  gradient.Stops.assign(items.size(), {});
  for (std::size_t i = 0; i < items.size(); ++i) {
    Gradient::Stop& stop = gradient.Stops[i];
    if (items[i].IsObject()) {
      ReadValue(stop, items[i], context);
    } else {
      // Three colours land at 0, 0.5 and 1. The first is set apart because a single one would
      // divide 0 by 0.
      stop.At = i == 0 ? 0 : static_cast<float>(i) / static_cast<float>(items.size() - 1);
      ReadValue(stop.Color, items[i], context);
    }
  }
  if (!std::ranges::is_sorted(gradient.Stops, {}, &Gradient::Stop::At))
    throw JsonError("the stops are out of order");
}

}  // namespace tarvo
