/*
 * Turns the text argument of a tutorial step into typed values. The Describe methods name the JSON
 * fields for each record, and the parsing templates of the header reach them through FromJson. A
 * field read as Optional keeps the default from the header when the script leaves it out, while a
 * missing Required field makes the parse fail. Screen names and animation parameters get looser
 * reading, since scripts write them in more than one form.
 */
#include "game/tutorial/actions/step_values.h"

#include "base/strings.h"
#include "game/shell/utils/console_log.h"

namespace tarvo {
namespace {

ScreenOptions::Item ToOption(const Json& json) {
  if (json.IsBool()) return json.AsBool();
  if (json.IsInteger()) return json.AsInt();
  // Tested after the integer case, so 3 is passed on as an int and 3.5 as a float.
  if (json.IsNumber()) return json.AsFloat();
  if (json.IsString()) return json.AsString();
  return json;
}

}  // namespace

void LogStepError(std::string_view tag, std::string_view message) {
  ConsoleLog::PrintLine(message, Utils::LogLevel::Error, tag);
}

std::optional<ScreenNames> ParseScreenName(std::string_view value) {
  // The number is cast unchecked, so a caller has to test that the result names a screen. Names
  // are compared trimmed and without case: " home " finds Home.
  if (const auto number = ParseInt(value)) return static_cast<ScreenNames>(*number);
  for (const EnumEntry& entry : EnumEntries<ScreenNames>()) {
    if (EqualsIgnoreCase(entry.name, Trim(value))) return static_cast<ScreenNames>(entry.value);
  }
  return std::nullopt;
}

void ScreenData::Describe(Fields& fields) {
  fields.Optional("ScreenName", ScreenName);
  fields.Optional("Options", Options);
}

ScreenOptions ScreenData::ToScreenOptions() const {
  ScreenOptions options;
  for (const Json& option : Options)
    options.Add(ToOption(option));
  return options;
}

void TutorialButtonClickParameters::Describe(Fields& fields) {
  fields.Required("TutorialIdentifier", TutorialIdentifier);
  fields.Optional("RemoveOldEvent", RemoveOldEvent);
}

void TutorialTooltipData::Describe(Fields& fields) {
  fields.Optional("Id", Id);
  fields.Optional("PositionX", PositionX);
  fields.Optional("PositionY", PositionY);
  fields.Optional("TutorialIdentifier", TutorialIdentifier);
  fields.Optional("BubbleOrientation", BubbleOrientation);
  fields.Optional("Message", Message);
  fields.Optional("Duration", Duration);
}

void TutorialAnimationParameterPayload::Describe(Fields& fields) {
  fields.Required("TutorialIdentifier", TutorialIdentifier);
  fields.Required("AnimationParameterType", AnimationParameterType);
  fields.Required("AnimationParameterName", AnimationParameterName);
  fields.Optional("AnimationParameterValue", AnimationParameterValue);
}

void FieldTraits<TutorialAnimationParameterPayload>::Read(TutorialAnimationParameterPayload& payload,
                                                          const Json& json, ReadContext& context) {
  // The script may write a type, or a value, as a number or a boolean rather than as its text.
  Json texts = json;
  // Works on a copy, since the input is const. Every number or boolean member becomes its JSON
  // text, so 2 is read as "2" and true as "true". Strings are left alone because Dump would put
  // quotes around them.
  if (texts.IsObject()) {
    for (auto& [name, member] : texts.AsObject()) {
      if (member.IsNumber() || member.IsBool()) member = member.Dump();
    }
  }
  Fields fields;
  payload.Describe(fields);
  fields.Read(texts, context);
}

}  // namespace tarvo
