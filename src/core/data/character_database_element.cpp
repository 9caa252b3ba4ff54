/*
 * Reads a CharacterList entry and answers questions about that character. Skills and ranks are
 * stored as ids and resolved through the BattleData that CharacterDatabase attaches, so those
 * methods, and the level values, work only on an entry that a database owns. Colour queries need
 * just the entry itself.
 */
#include "core/data/character_database_element.h"

#include <algorithm>

#include "base/fields.h"
#include "core/data/battle_data.h"

namespace tarvocore {

void CharacterDatabaseElement::Describe(tarvo::Fields& fields) {
  fields.Optional("ID", ID);
  fields.Optional("Name", Name);
  fields.Optional("Icon", Icon);
  fields.Optional("IP_ID", IP_ID);
  fields.Optional("Alignment", Alignment);
  fields.Optional("Gender", Gender);
  fields.Optional("Skin_IDs", Skin_IDs);
  fields.Optional("Released", Released);
  fields.Optional("UnlockRankID", UnlockRankID);
  fields.Optional("AI_ID", AI_ID);
  fields.Optional("PowerMeter", PowerMeter);
  fields.Optional("HealthMeter", HealthMeter);
  fields.Optional("DifficultyMeter", DifficultyMeter);
  fields.Optional("Skills", Skills);
  fields.Optional("Super", Super);
  fields.Optional("SupportSkill", SupportSkill);
  fields.Optional("AffinitySkills", AffinitySkills);
  fields.Optional("Affinity", Affinity);
  fields.Optional("DropPattern", DropPattern);
  fields.Optional("HP", HP);
  fields.Optional("LightAttackDMG", LightAttackDMG);
  fields.Optional("MediumAttackDMG", MediumAttackDMG);
  fields.Optional("HeavyAttackDMG", HeavyAttackDMG);

  // Other spellings that title data may use.
  fields.Optional("charId", ID);
  // The alternative spellings fill the same members, so the rest of the code knows one name for
  // each.
  fields.Optional("charName", Name);
  fields.Optional("supportSkillId", SupportSkill);
}

const AbilityDatabaseElement* CharacterDatabaseElement::GetSkill(std::string_view skillID) const {
  return data->CharacterDB.GetAbility(skillID);
}

const AbilityDatabaseElement* CharacterDatabaseElement::GetAffinitySkill(int affinityLevel) const {
  // Without this return `highest` would be -1, and `clamp` requires that its lower bound not
  // exceed the upper one.
  if (AffinitySkills.empty()) return nullptr;
  const int highest = static_cast<int>(AffinitySkills.size()) - 1;
  // With three skills, level 5 gives index 2 and level -1 gives index 0.
  return GetSkill(AffinitySkills[std::clamp(affinityLevel, 0, highest)]);
}

bool CharacterDatabaseElement::HasAffinity(GemColorCode color) const {
  return std::ranges::find(Affinity, color) != Affinity.end();
}

// Keeps order and repeats; ValidateDropPattern uses it to check the range of the colours.
std::vector<int> CharacterDatabaseElement::DropPatternIntValue() const {
  std::vector<int> indices;
  for (const GemColorCode color : DropPattern) {
    indices.push_back(static_cast<int>(color));
  }
  return indices;
}

// Compares positions on the ladder, so the unlocking rank itself is enough.
bool CharacterDatabaseElement::IsUnlockedAtRank(const PvpRank* rank) const {
  return data->Ranks.GetRankIndex(rank) >= data->Ranks.GetRankIndex(UnlockRankID);
}

int CharacterDatabaseElement::Shown(const std::vector<int>& table, int level) const {
  const int index = LevelToIndex(level);
  // LevelToIndex never goes below 0, so only the upper end needs a test. Level 3 reads index 2; in
  // a table of two entries that gives 0. The division drops any fraction of a health unit.
  return index < std::ssize(table) ? table[index] / data->Gameplay.HealthUnit() : 0;
}

}  // namespace tarvocore
