/*
 * Loads a player's characters, skills and loadout, fills their gaps from the title data, and
 * writes all three back in `Save`. `Characters` and `Skills` are the records that `Rules()` works
 * on, and `Loadout()` brings the line-up's skills in step with them. Granted characters, skills
 * and colours change only these records until `Save`, while currency and rank points go straight
 * to the player.
 */
#include "server/functions/roster.h"

#include <algorithm>

#include "base/strings.h"
#include "core/data/constants.h"
#include "server/functions/standing.h"

namespace tarvo {

using namespace tarvocore;

Roster::Roster(const Player& player, const TitleData& title)
    : Characters(player.Load<CharacterMap>(DataScope::ReadOnly, Constants::USER_CHARACTERS_PLAYFAB_KEY)),
      Skills(player.Load<CharacterSkillMap>(DataScope::ReadOnly, Constants::USER_SKILLS_PLAYFAB_KEY)),
      player(player),
      title(title),
      loadout(player.Load<PlayerLoadout>(DataScope::ReadOnly, Constants::LOADOUT_PLAYFAB_KEY)) {
  // Runs before the line-up is judged, so that starting characters have their records by the time
  // they are lined up.
  AddMissingRecords();
  const auto isKnown = [&](const std::string& id) {
    // An empty id passes, since a support slot may be empty.
    return id.empty() || title.Characters().ContainsCharacter(id);
  };
  const bool isPlayable = loadout.IsLoadoutReadyForBattle() && isKnown(loadout.MainCharacterID) &&
                          std::ranges::all_of(loadout.SupportCharacterIDs, isKnown);
  // One unknown character replaces the whole line-up, not just its slot.
  if (!isPlayable) SetStartingLineUp();
}

const PlayerLoadout& Roster::Loadout() {
  // Emptied first, so that no skill from the stored loadout or an earlier call is left beside the
  // refreshed ones.
  loadout.SkillIDs.clear();
  loadout.SkillLevels.clear();
  Rules().Refresh(loadout);
  return loadout;
}

void Roster::SetLineUp(const PlayerLoadout& choice) {
  // Starting from a fresh loadout empties the support lists, so the loop leaves one entry per slot
  // in each. `choice` must therefore not be the reference that `Loadout()` returns, whose supports
  // would be gone before they are read.
  loadout = {.MainCharacterID = choice.MainCharacterID,
             .MainCharacterSkinID = choice.MainCharacterSkinID,
             .MainCharacterColorIndex = choice.MainCharacterColorIndex};
  for (int slot = 0; slot < Constants::NUMSUPPORTSKILLS; ++slot) {
    const std::string id = choice.GetSupportCharacterID(slot);
    loadout.SupportCharacterIDs.push_back(id);
    loadout.SupportCharacterSkinIDs.push_back(id.empty() ? "" : choice.GetSupportSkinID(slot));
    loadout.SupportCharacterColorIndices.push_back(id.empty() ? 0 : choice.GetSupportColorIndex(slot));
  }
}

void Roster::Grant(const Reward& reward, DateTime now) {
  const std::string& id = reward.RewardId;
  const auto unlockColor = [&](int colorIndex) {
    // A reward whose character has no record is passed over without an error.
    if (PlayerCharacter* owner = Rules().FindCharacter(Reward::GetCharacterIdFromSkinOrColorReward(id))) {
      owner->UnlockColor(Reward::GetSkinIdForColorReward(id), colorIndex);
    }
  };
  switch (Reward::KindOf(id, title.Characters())) {
    case RewardKind::Currency:
      player.Credit(ToUpper(id), reward.Amount);
      break;
    case RewardKind::RankPoints: {
      Standing standing(player, title, now);
      standing.AddPoints(reward.Amount);
      standing.Save();
      break;
    }
    case RewardKind::Character:
      Rules().AddFragmentsToCharacter(id, reward.Amount);
      break;
    case RewardKind::Skill:
      Rules().AddFragmentsToSkill(Reward::GetCharacterIdFromSkillReward(id), id, reward.Amount);
      break;
    case RewardKind::Color:
      // For a colour, the amount is the colour's index, not a quantity; a costume unlocks index 0
      // of its skin.
      unlockColor(reward.Amount);
      break;
    case RewardKind::Costume:
      unlockColor(0);
      break;
  }
  if (reward.ExtraReward) Grant(*reward.ExtraReward, now);
}

void Roster::Save() {
  player.Save(DataScope::ReadOnly, Constants::USER_CHARACTERS_PLAYFAB_KEY, Characters,
              UserDataPermission::Public);
  player.Save(DataScope::ReadOnly, Constants::USER_SKILLS_PLAYFAB_KEY, Skills);
  // `Loadout()` refreshes the skills here, so the stored loadout matches the records saved above.
  // It is public like the characters because other players' profile requests read both.
  player.Save(DataScope::ReadOnly, Constants::LOADOUT_PLAYFAB_KEY, Loadout(), UserDataPermission::Public);
}

void Roster::AddMissingRecords() {
  for (const CharacterDatabaseElement& definition : title.Characters().GetAllCharacters()) {
    for (const std::string& skillId : definition.Skills) {
      // Indexing creates a record that is missing. Ids and rarities are written to existing
      // records too, so a rarity changed in the title data reaches them.
      PlayerCharacterSkill& skill = Skills[definition.ID][skillId];
      skill.SkillDatabaseID = skillId;
      skill.SkillRarity = definition.GetSkill(skillId)->Rarity;
    }
    PlayerCharacter& character = Characters[definition.ID];
    character.CharacterDatabaseID = definition.ID;
    character.CharacterRarity = title.CharacterRarities.at(definition.ID);
    // This also unlocks a starting character for an existing player who lacks it, such as one
    // added to the list later.
    if (!character.Unlocked() && std::ranges::count(title.NewPlayer.Characters, definition.ID) > 0) {
      Rules().UnlockCharacter(character);
    }
  }
  Rules().EquipDefaultSkills();
}

void Roster::SetStartingLineUp() {
  const std::vector<std::string>& starters = title.NewPlayer.Characters;
  const GameplayConstants& gameplay = title.Battle->Gameplay;
  // A support slot that opens only after some battles starts empty.
  const auto support = [&](std::size_t index, int battlesNeeded) {
    // Index 0 is the main character, so supports begin at 1. With two starters and battles needed
    // of 0 and 5, the first slot gets the second starter and the other stays empty.
    return battlesNeeded <= 0 && index < starters.size() ? starters[index] : "";
  };
  const std::vector supports = {support(1, gameplay.MinVictoriesToUnlockSupport1),
                                support(2, gameplay.MinVictoriesToUnlockSupport2)};
  // `front` needs at least one starting character in the title data. Each character's own id
  // serves as its skin id.
  SetLineUp({.MainCharacterID = starters.front(),
             .SupportCharacterIDs = supports,
             .MainCharacterSkinID = starters.front(),
             .SupportCharacterSkinIDs = supports});
}

}  // namespace tarvo
