#pragma once

#include <string>
#include <vector>

#include "engine/scene/behaviour.h"

namespace tarvocore {
class AbilityDatabaseElement;
}

namespace tarvo {

class DropSlot;
class LoadoutElementSlot;
class SkillFrame;

/// The skills that the team brings: the main character's two skills and super, and each support's skill,
/// which is measured against the main skill beside it.
class LoadoutSkillPreview : public Component {
 public:
  void Describe(Fields& fields) override;

  /// Follows the widget's slots from now on.
  void Init();
  void SetActiveState(bool enable);
  void SlotChanged(DropSlot& slot);
  void RefreshSlot(LoadoutElementSlot& slot);
  /// Fades the cards that belong to the other slots.
  void SelectedSlot(const LoadoutElementSlot& slot);
  /// Hides the card when there is no skill, and during the main tutorial.
  static void ConfigureSkill(SkillFrame& frame, const tarvocore::AbilityDatabaseElement* skill,
                             const std::string& ownerId, int level,
                             const tarvocore::AbilityDatabaseElement* relativeSkill);

 protected:
  void OnDestroy() override;

 private:
  std::vector<Handle<SkillFrame>> MainCharacterSkills;
  Handle<SkillFrame> SupportSkill1;
  Handle<SkillFrame> SupportSkill2;
};

}  // namespace tarvo
