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

/// Texts about a `GemColorCode`.
struct GemColorCodeExtension {
  /// The colour's name for the player, in the grammatical gender that `isFemale` asks for; `translateTerm`
  /// turns a text key into the current language. The diamond and the counter gem have only a letter.
  static std::string GetColorName(GemColorCode code, bool isFemale,
                                  const std::function<std::string(const std::string& term)>& translateTerm);
};

}  // namespace tarvocore
