#pragma once

#include <memory>
#include <string>
#include <vector>

#include "game/backend/badges/badge_manager.h"

namespace tarvo {

class Image;
class Label;
class Sprite;

struct BadgeConditionWithParams {
  void Describe(Fields& fields);

  BadgeTypes BadgeType = BadgeTypes::ChatMessage;
  /// Separated by commas.
  std::string Parameters;
};

/// The dot on a button or card that says how much is new behind it. It adds up what `BadgeManager` answers
/// for its conditions, and hides its own node unless the sum is above 0.
class BadgeComponent : public Component {
 public:
  void Describe(Fields& fields) override;

  /// Each text replaces the parameters of the condition at its place. It works while the badge is hidden.
  void UpdateBadge(std::vector<std::string> parameters = {});
  void SetBadgeValue(BadgeReturn value);

 private:
  void OnCreate() override;
  static Routine Refresh(Handle<BadgeComponent> badge, std::vector<BadgeConditionWithParams> conditions);

  Handle<Label> BadgeText;
  bool IsNumber = false;
  std::string BadgeSymbol = "!";
  std::vector<std::shared_ptr<Sprite>> BadgeIconsToUse;
  std::vector<BadgeConditionWithParams> Conditions;
  bool UpdateOnCreate = true;
  Handle<Image> BadgeIcon;
  bool hasBeenSet = false;
};

}  // namespace tarvo
