// Reading the argument of a tutorial step.
#pragma once

#include "base/fields.h"
#include "game/shell/controls/bubble_orientation.h"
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

/// Writes an error of a step's action under its class name.
void LogStepError(std::string_view tag, std::string_view message);

/// As `ParseStepValue`, and logs why the text is no `T` under `tag`.
template <class T>
std::optional<T> ReadStepValue(std::string_view value, std::string_view tag) {
  try {
    return FromJson<T>(Json::Parse(value));
  } catch (const JsonError& error) {
    LogStepError(tag, std::string("Error parsing the data from this tutorial step: ") + error.what());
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

/// A tooltip at a keyed object, or else at fractions of the screen.
struct TutorialTooltipData {
  std::string Id;
  float PositionX = 0.5f;
  float PositionY = 0.5f;
  std::string TutorialIdentifier;
  tarvo::BubbleOrientation BubbleOrientation = tarvo::BubbleOrientation::Bottom;
  /// A text key.
  std::string Message;
  /// Seconds; 0 keeps it until a step hides it.
  float Duration = 0;

  void Describe(Fields& fields);
};

/// A parameter of a keyed object's animator. The type is Float, Int, Bool or Trigger, or the number of one.
struct TutorialAnimationParameterPayload {
  std::string TutorialIdentifier;
  std::string AnimationParameterType;
  std::string AnimationParameterName;
  std::string AnimationParameterValue;

  void Describe(Fields& fields);
};

template <>
struct FieldTraits<TutorialAnimationParameterPayload> {
  static void Read(TutorialAnimationParameterPayload& payload, const Json& json, ReadContext& context);
};

}  // namespace tarvo
