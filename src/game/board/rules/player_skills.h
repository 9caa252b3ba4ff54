#pragma once

#include <array>
#include <optional>

#include "core/combat/player_loadout.h"
#include "core/combat/skill_id.h"
#include "core/data/character_database.h"
#include "core/rules/power_gem.h"

namespace tarvo {

/// The characters and five skills of one side's loadout, and which of those skills a power gem can charge.
/// It points into the database that it was made from.
class PlayerSkills {
 public:
  /// No characters and no skills.
  PlayerSkills() = default;
  PlayerSkills(const tarvocore::PlayerLoadout& loadout, const tarvocore::CharacterDatabase& database);

  /// Null for an empty slot, and for an id that is not one of the five slots.
  const tarvocore::AbilityDatabaseElement* GetSkill(std::optional<tarvocore::SkillID> skillID) const;

  static bool HasMatchSkill(const tarvocore::AbilityDatabaseElement* skillData,
                            const tarvocore::PowerGem& pg);
  /// Only adds marks.
  void AddAbilitiesToPowerGem(tarvocore::PowerGem& powerGem) const;

  // Null where the loadout names no known character.
  const tarvocore::CharacterDatabaseElement* ChosenCharacter = nullptr;
  const tarvocore::CharacterDatabaseElement* SupportCharacter1 = nullptr;
  const tarvocore::CharacterDatabaseElement* SupportCharacter2 = nullptr;

 private:
  static constexpr int SLOT_COUNT = ToIndex(tarvocore::SkillID::NumberOfSkills);

  std::array<const tarvocore::AbilityDatabaseElement*, SLOT_COUNT> skills{};
};

}  // namespace tarvo
