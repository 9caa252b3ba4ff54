/*
 * Turns a screen's enum name into its template path, with an underscore only where a capital
 * follows a lower-case letter, so a run of capitals stays one word.
 */
#include "game/shell/screens/screen_names.h"

#include <cctype>

#include "base/enum_names.h"

namespace tarvo {

std::string ScreenTemplatePath(ScreenNames name) {
  std::string path = "screens/";
  bool followsLowerCase = false;
  for (const unsigned char letter : EnumName(name)) {
    if (followsLowerCase && std::isupper(letter)) path += '_';
    path += static_cast<char>(std::tolower(letter));
    followsLowerCase = std::islower(letter);
  }
  return path;
}

}  // namespace tarvo
