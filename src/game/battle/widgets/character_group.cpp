/*
 * Binds the widgets of main and support characters to their named fields. A support has all the
 * fields of a main character and adds its own.
 */
#include "game/battle/widgets/character_group.h"

#include "engine/text/label.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "game/battle/effects/soft_mask.h"
#include "game/battle/widgets/battle_health_bar.h"
#include "game/battle/widgets/super_meter.h"

namespace tarvo {

void CharacterGroup::Describe(Fields& fields) {
  fields.Optional("nameText", nameText);
  fields.Optional("portrait", portrait);
  fields.Optional("portraitOffset", portraitOffset);
  fields.Optional("characterPortraitMask", characterPortraitMask);
  fields.Optional("superMeter", superMeter);
  fields.Optional("characterLevel", characterLevel);
  fields.Optional("characterLevelText", characterLevelText);
  fields.Optional("battleHealthBar", battleHealthBar);
}

// Describe is not virtual, so a call through a CharacterGroup reference would bind only the shared
// fields. Handles bound as optional may be empty and need a check before use.
void CharacterSupportGroup::Describe(Fields& fields) {
  CharacterGroup::Describe(fields);
  fields.Required("baseObject", baseObject);
  fields.Optional("finalEffect", finalEffect);
  fields.Optional("supportSkillIcon", supportSkillIcon);
  fields.Optional("supportIconOffset", supportIconOffset);
  fields.Required("supportSkillIconBg", supportSkillIconBg);
}

}  // namespace tarvo
