/*
 * Converts a counter gem to and from its comma-separated text; both directions must list the
 * fields in the same order.
 */
#include "core/rules/garbage_drop.h"

#include <fmt/format.h>

#include <stdexcept>

#include "base/strings.h"

namespace tarvocore {

GarbageDrop::GarbageDrop(std::string_view text) {
  std::vector<std::string> parts = tarvo::Split(text, ',');
  // Empty parts are not counted, so "7,0,2,1,5," still reads as five fields, while "7,,2,1,5" has
  // only four.
  std::erase(parts, "");
  int* const fields[] = {&GemID, &Row, &Col, &Color, &Cooldown};
  if (parts.size() < std::size(fields)) return;

  for (size_t i = 0; i < std::size(fields); ++i) {
    const std::optional<int> value = tarvo::ParseInt(parts[i]);
    if (!value) throw std::invalid_argument(fmt::format("\"{}\" is not a counter gem", text));
    *fields[i] = *value;
  }
}

std::string GarbageDrop::ToString() const {
  std::string text;
  tarvo::AppendNumbers(text, {GemID, Row, Col, Color, Cooldown});
  return text;
}

}  // namespace tarvocore
