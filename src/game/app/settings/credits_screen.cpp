#include "game/app/settings/credits_screen.h"

#include <map>

#include "base/log.h"
#include "base/strings.h"
#include "engine/assets/resources.h"
#include "engine/assets/text_asset.h"
#include "engine/localization/localization.h"
#include "engine/text/label.h"
#include "engine/ui/controls/scroll_view.h"
#include "game/content/resource_constants.h"

namespace tarvo {
namespace {

const RegisterComponent<CreditsScreen> REGISTRATION("CreditsScreen");

std::string Shown(std::string_view column) {
  std::string text = ReplaceAll(column, "\"", "");
  if (text.ends_with(',')) text.pop_back();
  return text;
}

/// Two columns. The first may be in quotes, and then may hold commas.
std::vector<std::string> buildCentered(std::string_view rest) {
  const auto divider = rest.starts_with('"') ? rest.rfind('"') + 1 : rest.find(',');
  if (divider >= rest.size()) return {Shown(rest)};
  return {Shown(rest.substr(0, divider + 1)), Shown(rest.substr(divider + 1))};
}

/// A label, which is not shown, and a name.
std::vector<std::string> buildCenteredName(std::string_view rest) {
  const auto comma = rest.find(',');
  if (comma == rest.npos) return {};
  return {ReplaceAll(rest.substr(comma + 1), "\"", "")};
}

}  // namespace

void CreditsScreen::FieldTemplate::Describe(Fields& fields) {
  fields.Optional("DataKey", DataKey);
  fields.Optional("TemplateObject", TemplateObject);
}

void CreditsScreen::Describe(Fields& fields) {
  TarvoScreen::Describe(fields);
  fields.Required("scrollRect", scrollRect);
  fields.Optional("speed", speed);
  fields.Optional("delayAfterTouch", delayAfterTouch);
  fields.Optional("postDelayAcceleration", postDelayAcceleration);
  fields.Required("endMarker", endMarker);
  fields.Required("templates", templates);
}

std::vector<std::string> CreditsScreen::ReadColumns(std::string_view key, std::string_view rest) {
  if (key == "centered") return buildCentered(rest);
  if (key == "centered_name") return buildCenteredName(rest);
  if (rest.empty()) return {};
  return {Shown(rest)};
}

Routine CreditsScreen::Init(ScreenOptions) {
  BuildCredits();
  scrollRect->SetVerticalPosition(1);
  movementRamp = 0;
  co_return;
}

void CreditsScreen::BuildCredits() {
  const auto credits = hasBuiltCredits ? nullptr : Resources::Load<TextAsset>(ResourceConstants::CREDITS_CSV);
  if (!credits || credits->Text.empty()) return;

  std::map<std::string, Node*> originals;
  for (const auto& [key, object] : templates) {
    if (object) {
      originals[key] = object;
    } else {
      Log::Warning("Credit template is invalid for: {}", key);
    }
  }
  for (const std::string& line : Split(ReplaceAll(credits->Text, ",\r\n", "\n"), '\n')) {
    if (line.empty()) continue;
    const std::string key = line.substr(0, line.find(','));
    if (originals.contains(key)) {
      AddEntry(*originals[key], ReadColumns(key, line.substr(std::min(key.size() + 1, line.size()))));
    } else {
      Log::Warning("Cannot load credit with unknown template: {}", key);
    }
  }
  hasBuiltCredits = true;
}

void CreditsScreen::AddEntry(const Node& original, const std::vector<std::string>& columns) {
  Node& entry = Instantiate(original, endMarker->Parent());
  entry.SetActive(true);
  entry.SetSiblingIndex(endMarker->SiblingIndex());
  std::string name;
  const auto labels = entry.GetAllInChildren<Label>();
  for (std::size_t i = 0; i < std::min(columns.size(), labels.size()); ++i) {
    Localization::Find(columns[i]) ? labels[i]->SetTerm(columns[i]) : labels[i]->SetText(columns[i]);
    name += labels[i]->Text() + ' ';
  }
  entry.SetName(name);
}

void CreditsScreen::OnUpdate() {
  if (scrollRect->Velocity != Vec2(0)) {
    wasTouched = true;
    return;
  }
  if (std::exchange(wasTouched, false)) {
    delayStartTime = Time::Elapsed();
    movementRamp = 0;
  }
  if (Time::Elapsed() > delayStartTime + delayAfterTouch) {
    movementRamp = Clamp01(movementRamp + Time::DeltaTime() * postDelayAcceleration);
  }
  const float position = scrollRect->VerticalPosition() - Time::DeltaTime() * speed * movementRamp;
  scrollRect->SetVerticalPosition(position);
  if (position <= 0) Exit();
}

}  // namespace tarvo
