// Owned characters and skills: loading them, choosing among them and levelling them up.

#include <algorithm>

#include "core/data/constants.h"
#include "core/progression/backend_keys.h"
#include "server/functions/cloud_functions.h"
#include "server/functions/roster.h"
#include "server/shop/shelves.h"

namespace tarvo::functions {
namespace {

using namespace tarvocore;
using enum BackendErrorCode;

// Gives the choice checks one error code. SetCharacterData catches an ApiError raised by them and
// answers with its text.
void Validate(bool holds, std::string_view problem) {
  RefuseUnless(holds, NotAllowed, problem);
}

// The list must fill every slot, with an empty id for an empty slot. Two empty ids pass, while the
// same skill in both slots is refused.
void ValidateSkills(const std::vector<std::string>& skillIds, const std::string& characterId,
                    const Collection& rules) {
  Validate(skillIds.size() == Constants::NUM_SELECTABLE_SKILLS, "A character has two skill slots");
  for (const std::string& id : skillIds) {
    if (id.empty()) continue;
    const PlayerCharacterSkill* skill = rules.FindSkill(characterId, id);
    Validate(skill && skill->Unlocked(), "A skill is not owned");
    Validate(std::ranges::count(skillIds, id) == 1, "A skill is equipped twice");
  }
}

// Writes straight into the roster's character. Bad skills refuse the whole request, whereas a look
// that is not owned is passed over.
void ApplyChoices(const std::string& characterId, const StrippedPlayerCharacter& choices,
                  const Collection& rules) {
  PlayerCharacter* character = rules.FindCharacter(characterId);
  if (!character || !character->Unlocked()) return;  // The game sends its locked characters too.

  // An empty list means no choice was sent, and the equipped skills stay as they are.
  if (!choices.CachedSkillIds.empty()) {
    ValidateSkills(choices.CachedSkillIds, characterId, rules);
    character->CachedSkillIds = choices.CachedSkillIds;
  }
  // A look that was only tried on is dropped: refusing it would block every later save.
  if (choices.CachedSkin && character->OwnsColor(*choices.CachedSkin, 0))
    character->SetCachedSkin(*choices.CachedSkin);
  // Colours are judged one by one, whether or not the costume above was accepted.
  for (const auto& [skinId, color] : choices.CachedColor) {
    if (character->OwnsColor(skinId, color)) character->SetCachedColor(skinId, color);
  }
}

void ValidateLineUp(const PlayerLoadout& loadout, const Collection& rules,
                    const CharacterDatabase& database) {
  // Shared by the main character and the supports, so a support that repeats the main character is
  // caught too.
  std::set<std::string> members;
  const auto validateMember = [&](const std::string& id, const std::string& skinId, int color) {
    const PlayerCharacter* character = rules.FindCharacter(id);
    // Being owned is not enough: the character must also be in the title's present database.
    Validate(character && character->Unlocked() && database.ContainsCharacter(id),
             "A character is not owned");
    Validate(members.insert(id).second, "A character is in the team twice");
    // Without a costume id, the character's own id stands for the costume whose colour is checked.
    Validate(character->OwnsColor(skinId.empty() ? id : skinId, color), "A costume or colour is not owned");
  };
  validateMember(loadout.MainCharacterID, loadout.MainCharacterSkinID, loadout.MainCharacterColorIndex);
  for (int slot = 0; slot < Constants::NUMSUPPORTSKILLS; ++slot) {
    const std::string id = loadout.GetSupportCharacterID(slot);
    // A support slot may be empty, but the main character is checked in every case.
    if (!id.empty()) validateMember(id, loadout.GetSupportSkinID(slot), loadout.GetSupportColorIndex(slot));
  }
}

/// Charges a skill's next level, if it may be taken and the player can pay it.
std::optional<SkillLevelUpRequest> TryChargeLevelUp(Call& call, const Collection& rules,
                                                    const PlayerCharacter& character,
                                                    const PlayerCharacterSkill& skill) {
  if (!character.Unlocked() || call.Title.Levels.IsMaxSkillLevel(skill)) return std::nullopt;
  const SkillLevelUpRequest step = rules.PriceSkillLevelUp(character.CharacterDatabaseID, skill);
  // Blank fragments can help only a skill already unlocked. For a locked one the usable number is
  // 0, so a step that needs any is refused.
  const int usableBlanks = skill.Unlocked() ? call.Caller.Balance(BlankFragmentsPlayFabKey) : 0;
  // The blanks are compared before anything is spent. With 3 usable and 5 needed, the chain stops
  // here and the soft currency is not touched.
  const bool paid = step.BlankFragmentsSpent <= usableBlanks &&
                    call.Caller.TrySpend(SoftCurrencyPlayFabKey, step.CurrencySpent) &&
                    call.Caller.TrySpend(BlankFragmentsPlayFabKey, step.BlankFragmentsSpent);
  return paid ? std::optional(step) : std::nullopt;
}

}  // namespace

Json InitializePlayerCharacters(Call& call) {
  Roster roster(call.Caller, call.Title);
  Shelves(call, roster).Save();  // So that the purchase counts are those of the cards now on sale.
  return ToJson(CharacterInfoLoadResult{roster.Characters, roster.Skills});
}

Json SetCharacterData(Call& call) {
  const auto lineUp = call.Args.Get<PlayerLoadout>("ActivePlayerLoadout");
  const auto choices = call.Args.Get<std::map<std::string, StrippedPlayerCharacter>>("UserCharacters", {});
  Roster roster(call.Caller, call.Title);
  // Copied before any change, because a refusal answers with the line-up as it stood.
  const PlayerLoadout before = roster.Loadout();
  try {
    // Either everything is stored or nothing: a refusal returns before Save, even if ApplyChoices
    // has already changed some characters in this roster.
    ValidateLineUp(lineUp, roster.Rules(), call.Title.Characters());
    for (const auto& [id, choice] : choices)
      ApplyChoices(id, choice, roster.Rules());
  } catch (const ApiError& problem) {
    return ToJson(LoadoutUpdateResult{before, problem.what()});
  }
  roster.SetLineUp(lineUp);
  roster.Save();
  return ToJson(LoadoutUpdateResult{roster.Loadout()});
}

// Entries are charged in turn, so earlier ones have first claim on the balance. With 150 to spend
// and two steps at 100, the first goes through and the second is answered without a level.
Json LevelUpSkills(Call& call) {
  Roster roster(call.Caller, call.Title);
  const Collection rules = roster.Rules();
  SkillLevelUpResponse response;
  // The game sends a refused batch again for ever, so a bad entry is skipped and the batch goes through.
  for (const Json& entry : call.Args.Get<std::vector<Json>>("RequestList")) {
    if (!entry["CharacterUpdatedID"].IsString() || !entry["SkillUpdatedID"].IsString()) continue;
    const std::string& characterId = entry["CharacterUpdatedID"].AsString();
    const PlayerCharacter* character = rules.FindCharacter(characterId);
    const PlayerCharacterSkill* skill = rules.FindSkill(characterId, entry["SkillUpdatedID"].AsString());
    // An unknown id has no state to send back, so it gets no entry in the answer.
    if (!character || !skill) continue;

    if (const auto step = TryChargeLevelUp(call, rules, *character, *skill)) {
      rules.ApplySkillLevelUp(*step);
      response.CurrencySpentTotal += step->CurrencySpent;
      response.BlankFragmentsUsed += step->BlankFragmentsSpent;
    }
    // Answered also when skipped, which takes back what the game applied ahead of us.
    response.UpdatedCharacters[characterId] = *character;
    // Keyed by character and skill, so a skill asked for twice appears once, as its last entry
    // left it.
    response.UpdatedSkills[characterId][skill->SkillDatabaseID] = *skill;
  }
  roster.Save();
  return ToJson(response);
}

// An unknown character is an error, but a level that cannot be taken or paid is not: the character
// is answered unchanged.
Json LevelUpCharacter(Call& call) {
  Roster roster(call.Caller, call.Title);
  PlayerCharacter* character = roster.Rules().FindCharacter(call.Args.Text("CharacterID"));
  RefuseUnless(character, InvalidParams, "There is no such character");

  const CharacterLevelDefinition* step = call.Title.Levels.GetCharacterLevelDefinition(*character);
  // The order matters: `step` is read after the highest level is ruled out, and the currency is
  // spent last, when nothing else can refuse the level.
  if (character->Unlocked() && !call.Title.Levels.IsMaxCharacterLevel(*character) &&
      character->CharacterFragments >= step->FragmentsNeeded &&
      call.Caller.TrySpend(SoftCurrencyPlayFabKey, step->SoftCurrencyNeeded)) {
    // Fragments beyond the need are kept: 25 held with 20 needed leaves 5 towards the next level.
    character->CharacterFragments -= step->FragmentsNeeded;
    ++character->CharacterLevel;
    roster.Save();
  }
  return ToJson(*character);
}

Json GrantGiftItems(Call& call) {
  Roster roster(call.Caller, call.Title);
  if (const auto gift =
          StartupGift::Parse(call.Caller.Text(DataScope::ReadOnly, StartupUpdatePlayFabKey).value_or(""))) {
    for (const Reward& reward : gift->Rewards)
      roster.Grant(reward, call.Now);
    roster.Save();
    // Erasing the stored gift is what keeps a later call from granting it again.
    call.Caller.Erase(DataScope::ReadOnly, StartupUpdatePlayFabKey);
  }
  // Answered with or without a gift, so the caller gets the characters either way.
  return ToJson(roster.Characters);
}

}  // namespace tarvo::functions
