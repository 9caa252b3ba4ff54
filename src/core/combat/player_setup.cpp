/*
 * Prepares a side for a match from its character data and loadout. SetInitialHealth and
 * SetupPlayerAbilities both read CharacterData, which has to be set beforehand; without it the
 * first falls back to a fixed health and the second throws. Setup creates the abilities and their
 * charge holders, then links each ability to the room and both players. Missing skills and levels
 * surface here as exceptions, before anything is queued.
 */
#include <fmt/format.h>

#include <stdexcept>

#include "core/combat/combat_room.h"
#include "core/combat/player.h"
#include "core/data/battle_data.h"

namespace tarvocore {
namespace {

constexpr int HEALTH_WITHOUT_TABLE = 100;

// Drops the fraction. Health is scaled twice, so the loss can add up: 101 times 1.5 gives 151, and
// again times 1.5 gives 226, where a single step by 2.25 would give 227.
int Scaled(int value, float factor) {
  return static_cast<int>(static_cast<float>(value) * factor);
}

}  // namespace

Player::Player(std::shared_ptr<Peer> owner, int playerIndex)
    : Owner(std::move(owner)), playerIndex(static_cast<uint8_t>(playerIndex)) {}

void Player::SetInitialHealth(float modifier) {
  const bool hasTable = CharacterData && !CharacterData->HP.empty();
  // The loadout's multiplier applies only to a table value; the fallback of 100 is scaled by
  // modifier alone.
  const int base =
      hasTable ? Scaled(AtLevel(CharacterData->HP), loadout.MaxHealthMultiplier) : HEALTH_WITHOUT_TABLE;
  maxHealth = Scaled(base, modifier);
  health = maxHealth;
}

void Player::SetupPlayerAbilities(CombatRoom& room, Player& opponent) {
  if (!CharacterData)
    throw std::invalid_argument(fmt::format("There is no character \"{}\"", loadout.MainCharacterID));
  // Has to come before SetupSlot, which looks up the support character through data.
  data = &room.Data();

  for (int slot = 0; slot < Constants::NUM_SELECTABLE_SKILLS; ++slot) {
    SetupSlot(slot);
  }
  const AbilityDatabaseElement& super = RequireSkill(CharacterData->Super);
  SetupSkill(SkillID::SkillSuper, super, super, loadout.LevelIndex());
  // Stops at the end of the character's list or of the affinity ids, whichever comes first, so
  // surplus entries are ignored.
  for (int level = 0;
       level < std::ssize(CharacterData->AffinitySkills) && IsAffinitySkill(AffinitySkillID(level));
       ++level) {
    const AbilityDatabaseElement& skill = RequireSkill(CharacterData->AffinitySkills[level]);
    SetupSkill(AffinitySkillID(level), skill, skill, loadout.LevelIndex());
  }
  for (std::optional<Ability>& ability : abilities) {
    if (ability) ability->CacheInfo(room, *this, opponent);
  }

  LightAttackDMG = AtLevel(CharacterData->LightAttackDMG);
  MediumAttackDMG = AtLevel(CharacterData->MediumAttackDMG);
  HeavyAttackDMG = AtLevel(CharacterData->HeavyAttackDMG);
  // The neutral factor: normal attacks are scaled by buffs alone. QueueNormalAttack clones this
  // component, so the clones start with these settings.
  NormalAttackInfo.ExtraMultiplier = data->Gameplay.PercentMultiplier;
  NormalAttackInfo.CacheInfo(room, *this, opponent);
}

/// A support fires together with the equipped skill of its slot, so without that skill it has none.
void Player::SetupSlot(int slot) {
  const std::string skillID = loadout.GetSkillID(slot);
  if (skillID.empty()) return;
  const AbilityDatabaseElement& equipped = RequireSkill(skillID);
  SetupSkill(slot == 0 ? SkillID::SkillA : SkillID::SkillB, equipped, equipped,
             loadout.GetSkillLevelIndex(slot));

  const CharacterDatabaseElement* support =
      data->CharacterDB.GetCharacter(loadout.GetSupportCharacterID(slot));
  // An empty or unknown support leaves the slot with just its equipped skill. Passing equipped as
  // the charging skill gives the support the same cost and colour, while its level is its own.
  if (const auto* lent = support ? support->GetSupportSkill() : nullptr) {
    SetupSkill(slot == 0 ? SkillID::SkillSupportA : SkillID::SkillSupportB, *lent, equipped,
               loadout.GetSupportLevelIndex(slot));
  }
}

void Player::SetupSkill(SkillID id, const AbilityDatabaseElement& skill,
                        const AbilityDatabaseElement& charging, int levelIndex) {
  abilities[ToIndex(id)].emplace(skill, charging, levelIndex, IsSupportSkill(id));
  // Affinity skills get no charge of their own, since QueueAbilityAction brings them along with an
  // equipped skill.
  if (!IsAffinitySkill(id)) SkillCharges[ToIndex(id)].emplace(skill, charging, id);
}

const AbilityDatabaseElement& Player::RequireSkill(const std::string& id) const {
  if (const AbilityDatabaseElement* skill = CharacterData->GetSkill(id)) return *skill;
  throw std::invalid_argument(fmt::format("There is no skill \"{}\" for \"{}\"", id, CharacterData->ID));
}

int Player::AtLevel(const std::vector<int>& table) const {
  if (loadout.LevelIndex() < std::ssize(table)) return table[loadout.LevelIndex()];
  throw std::invalid_argument(
      fmt::format("Character \"{}\" has no level {}", CharacterData->ID, loadout.Level));
}

}  // namespace tarvocore
