#pragma once

#include <functional>
#include <string>

namespace tarvocore {

/// A colour as title data names it. The four real colours share their numbers with a gem's colour index;
/// the diamond does not: it is 5 here and `Constants::DIAMONDINDEX` (4) on a gem.
enum class GemColorCode {
  R,
  G,
  B,
  Y,
  N,  ///< No colour in particular.
  D,  ///< Diamond.
  X,  ///< Counter gem.
};

/// The colour's name for the player; `translateTerm` turns a text key into the current language.
std::string GetColorName(GemColorCode code, bool isFemale,
                         const std::function<std::string(const std::string& term)>& translateTerm);

}  // namespace tarvocore
