/*
 * Adds up the values of several badge conditions and shows its node only while the total is above
 * zero. UpdateBadge passes a copy of the conditions to Refresh, which collects the BadgeManager's
 * answers and hands the total to SetBadgeValue.
 */
#include "game/battle/widgets/badge_component.h"

#include "base/strings.h"
#include "engine/render/sprite.h"
#include "engine/text/label.h"
#include "engine/ui/image.h"
#include "game/shell/utils/coroutine_runner.h"

namespace tarvo {

const RegisterComponent<BadgeComponent> REGISTRATION("BadgeComponent");

void BadgeConditionWithParams::Describe(Fields& fields) {
  fields.Required("BadgeType", BadgeType);
  fields.Optional("Parameters", Parameters);
}

void BadgeComponent::Describe(Fields& fields) {
  fields.Optional("BadgeText", BadgeText);
  fields.Optional("IsNumber", IsNumber);
  fields.Optional("BadgeSymbol", BadgeSymbol);
  fields.Optional("BadgeIconsToUse", BadgeIconsToUse);
  fields.Optional("Conditions", Conditions);
  fields.Optional("UpdateOnCreate", UpdateOnCreate);
  fields.Optional("BadgeIcon", BadgeIcon);
}

void BadgeComponent::OnCreate() {
  // A value that arrived before creation has already decided the visibility, so it is left alone.
  if (!hasBeenSet) GetNode().SetActive(false);
  if (UpdateOnCreate) UpdateBadge();
}

void BadgeComponent::UpdateBadge(std::vector<std::string> parameters) {
  auto conditions = Conditions;
  // Parameters replace the configured ones by position, in the copy only. One parameter for three
  // conditions changes just the first; surplus ones are ignored.
  for (std::size_t i = 0; i < std::min(conditions.size(), parameters.size()); ++i) {
    conditions[i].Parameters = std::move(parameters[i]);
  }
  CoroutineRunner::RunCoroutine(Refresh(this, std::move(conditions)));
}

Routine BadgeComponent::Refresh(Handle<BadgeComponent> badge,
                                std::vector<BadgeConditionWithParams> conditions) {
  const std::vector<Answer<BadgeReturn>> answers(conditions.size());
  for (std::size_t i = 0; i < conditions.size(); ++i) {
    const auto& [type, text] = conditions[i];
    // All requests go out before the first wait, so none is held up by another's answer.
    BadgeManager::instance()->GetBadgeValue(type, answers[i],
                                            text.empty() ? BadgeParameters() : Split(text, ','));
  }

  BadgeReturn total;
  for (const auto& answer : answers) {
    const BadgeReturn value = co_await answer;
    total.Number += value.Number;
    total.Priority = std::max(total.Priority, value.Priority);
  }
  // The badge may be gone once the answers are in, hence the handle and this check.
  if (badge) badge->SetBadgeValue(total);
}

void BadgeComponent::SetBadgeValue(BadgeReturn value) {
  hasBeenSet = true;
  if (value.Number > 0) {
    if (BadgeText) BadgeText->SetText(IsNumber ? std::to_string(value.Number) : BadgeSymbol);
    Image* icon = BadgeIcon ? BadgeIcon.Get() : Get<Image>();
    if (icon && !BadgeIconsToUse.empty()) {
      // With three icons, priorities 1 and 2 pick their own; 0, or 3 and above, falls back to the
      // first.
      const bool hasOwnIcon = value.Priority > 0 && value.Priority < std::ssize(BadgeIconsToUse);
      icon->SetSprite(BadgeIconsToUse[hasOwnIcon ? value.Priority : 0]);
    }
  }
  GetNode().SetActive(value.Number > 0);
}

}  // namespace tarvo
