/*
 * Copies the text character by character and adds line breaks and tabs by bracket depth.
 */
#include "game/shell/utils/json_helper.h"

namespace tarvo::JsonHelper {

std::string FormatJson(std::string_view json) {
  std::string text;
  std::size_t depth = 0;
  bool isQuoted = false;
  const auto breakLine = [&] { text.append("\n").append(depth, '\t'); };
  for (const char character : json) {
    const bool opens = character == '{' || character == '[';
    if (character == '}' || character == ']') {
      // Steps back before the break, so the bracket lines up with the line that opened it; a
      // surplus one stays at depth 0.
      if (depth > 0) --depth;
      breakLine();
    }
    text += character;
    if (opens) ++depth;
    if (opens || (character == ',' && !isQuoted)) breakLine();
    if (character == '"') isQuoted = !isQuoted;
  }
  return text;
}

}  // namespace tarvo::JsonHelper
