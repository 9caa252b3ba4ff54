/*
 * Resolves a loadout into pointers to database entries once, at construction, and answers every
 * later question from them. The constructor fills a table with one slot per skill id, where null
 * stands for an empty slot. Lookup by id and the marking of power gems both read that table, so
 * neither goes back to the loadout or the database.
 */
#include "game/board/rules/player_skills.h"

namespace tarvo {

using tarvocore::AbilityDatabaseElement;
using tarvocore::SkillID;

PlayerSkills::PlayerSkills(const tarvocore::PlayerLoadout& loadout,
                           const tarvocore::CharacterDatabase& database)
    : ChosenCharacter(database.GetCharacter(loadout.MainCharacterID)),
      SupportCharacter1(database.GetCharacter(loadout.GetSupportCharacterID(0))),
      SupportCharacter2(database.GetCharacter(loadout.GetSupportCharacterID(1))) {
  if (ChosenCharacter) {
    skills[ToIndex(SkillID::SkillA)] = ChosenCharacter->GetSkill(loadout.GetSkillID(0));
    skills[ToIndex(SkillID::SkillB)] = ChosenCharacter->GetSkill(loadout.GetSkillID(1));
    skills[ToIndex(SkillID::SkillSuper)] = ChosenCharacter->GetSuper();
  }
  if (SupportCharacter1) skills[ToIndex(SkillID::SkillSupportA)] = SupportCharacter1->GetSupportSkill();
  if (SupportCharacter2) skills[ToIndex(SkillID::SkillSupportB)] = SupportCharacter2->GetSupportSkill();
}

const AbilityDatabaseElement* PlayerSkills::GetSkill(std::optional<SkillID> skillID) const {
  // A missing id becomes -1, so one range test turns away both missing and foreign ids.
  const int slot = skillID ? ToIndex(*skillID) : -1;
  return slot >= 0 && slot < SLOT_COUNT ? skills[slot] : nullptr;
}

bool PlayerSkills::HasMatchSkill(const AbilityDatabaseElement* skillData, const tarvocore::PowerGem& pg) {
  // Empty slots arrive here as null, and the two reads below need two charge values.
  if (!skillData || skillData->ChargeData.size() < 2) return false;
  // An ability of colour N is charged by a power gem of any colour.
  if (skillData->Color != tarvocore::GemColorCode::N && static_cast<int>(skillData->Color) != pg.Color)
    return false;
  const int a = skillData->ChargeData[0];
  const int b = skillData->ChargeData[1];
  // The charge size fits either way round: for 2 by 3, a gem 3 wide and 2 high passes the second
  // test, while 2 by 2 fails both.
  return (pg.Width >= a && pg.Height >= b) || (pg.Width >= b && pg.Height >= a);
}

void PlayerSkills::AddAbilitiesToPowerGem(tarvocore::PowerGem& powerGem) const {
  for (int slot = 0; slot < SLOT_COUNT; ++slot) {
    if (HasMatchSkill(skills[slot], powerGem)) powerGem.abilities.insert(SkillID{slot});
  }
}

}  // namespace tarvo
