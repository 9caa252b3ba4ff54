/*
 * Converts rotations, colours and rectangles to and from JSON. A rotation passes through Euler
 * angles, and a colour is written from its four channels whichever form it was read from.
 */
#include <fmt/format.h>

#include "engine/scene/maths.h"
#include "engine/scene/theme.h"

namespace tarvo {

void FieldTraits<Quat>::Read(Quat& value, const Json& json, ReadContext&) {
  const auto [x, y, z] = FromJson<std::array<float, 3>>(json);
  value = FromEuler(x, y, z);
}

Json FieldTraits<Quat>::Write(const Quat& value) {
  return ToJson(ToEuler(value));
}

void FieldTraits<Color>::Read(Color& value, const Json& json, ReadContext&) {
  if (json.IsString()) {
    const std::string& text = json.AsString();
    // The leading "#" settles the form, so malformed hex is an error and is not tried as a theme
    // name.
    const auto color = text.starts_with('#') ? Color::Parse(text) : Theme::FindColor(text);
    if (!color) throw JsonError(fmt::format("\"{}\" is not a colour", text));
    value = *color;
    return;
  }
  const auto channels = FromJson<std::vector<float>>(json);
  // Both errors are thrown before `value` is assigned, so a failed read leaves it as it was.
  if (channels.size() != 3 && channels.size() != 4) throw JsonError("expected 3 or 4 channels");
  // Three channels mean an opaque colour.
  value = {channels[0], channels[1], channels[2], channels.size() == 4 ? channels[3] : 1};
}

Json FieldTraits<Color>::Write(const Color& value) {
  return ToJson(value.ToVec4());
}

void FieldTraits<Rect>::Read(Rect& value, const Json& json, ReadContext&) {
  const auto [x, y, width, height] = FromJson<std::array<float, 4>>(json);
  value = {x, y, width, height};
}

Json FieldTraits<Rect>::Write(const Rect& value) {
  return Json::Array({value.x, value.y, value.width, value.height});
}

}  // namespace tarvo
