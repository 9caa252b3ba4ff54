/*
 * Picks a text key by colour and grammatical gender and passes it to the caller's `translateTerm`,
 * except for two codes that return a bare letter without translation.
 */
#include "core/rules/gem_color_code.h"

namespace tarvocore {

std::string GemColorCodeExtension::GetColorName(
    GemColorCode code, bool isFemale,
    const std::function<std::string(const std::string& term)>& translateTerm) {
  const auto either = [&](const char* masculine, const char* feminine) {
    return translateTerm(isFemale ? feminine : masculine);
  };
  switch (code) {
    case GemColorCode::R:
      return either("IDS_TARVO_D01_GENERIC_COLOR_RED", "IDS_TARVO_D01_GENERIC_COLOR_RED_FEM");
    case GemColorCode::G:
      return either("IDS_TARVO_D01_GENERIC_COLOR_GREEN", "IDS_TARVO_D01_GENERIC_COLOR_GREEN_FEM");
    case GemColorCode::B:
      return either("IDS_TARVO_D01_GENERIC_COLOR_BLUE", "IDS_TARVO_D01_GENERIC_COLOR_BLUE_FEM");
    case GemColorCode::Y:
      return either("IDS_TARVO_D01_GENERIC_COLOR_YELLOW", "IDS_TARVO_D01_GENERIC_COLOR_YELLOW_FEM");
    case GemColorCode::N:
      return either("IDS_TARVO_D01_GENERIC_COLOR_NONE", "IDS_TARVO_D01_GENERIC_COLOR_NONE_FEM");
    case GemColorCode::D:
      return "d";
    case GemColorCode::X:
      return "x";
  }
  // Reached for a value outside the enumeration, such as one cast from a number; the caller then
  // gets an empty name.
  return "";
}

}  // namespace tarvocore
