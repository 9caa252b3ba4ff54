// Reading the argument of a tutorial step.
#pragma once

#include "base/fields.h"
#include "game/shell/screens/screen_names.h"
#include "game/shell/screens/screen_options.h"

namespace tarvo {

/// Nothing when the text is not the JSON of a `T`.
template <class T>
std::optional<T> ParseStepValue(std::string_view value) {
  try {
    return FromJson<T>(Json::Parse(value));
  } catch (const JsonError&) {
    return std::nullopt;
  }
}

/// A name in any case, or a number, which need not be that of a screen.
std::optional<ScreenNames> ParseScreenName(std::string_view value);

struct ScreenData {
  ScreenNames ScreenName = ScreenNames::Home;
  std::vector<Json> Options;

  void Describe(Fields& fields);
  /// Each as a bool, an int, a float or a text; a list or a record stays `Json`.
  ScreenOptions ToScreenOptions() const;
};

struct TutorialButtonClickParameters {
  std::string TutorialIdentifier;
  /// The button's authored listeners miss the click that the step waits for.
  bool RemoveOldEvent = false;

  void Describe(Fields& fields);
};

}  // namespace tarvo
