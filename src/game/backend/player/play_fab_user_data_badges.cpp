/*
 * Answers the badge system's questions about what is new or affordable and records what the player
 * has looked at. RegisterBadges gives BadgeManager a check for each badge type and a mark for
 * those that can be viewed. The checks over all characters run the check for one character on each
 * entry of Characters and add up the numbers. Character and skill checks ask BadgeOptions, while
 * the screen check reads ScreenSeenBadges itself. The load and save methods carry the seen sets
 * between memory and StoredSettings as JSON text.
 */
#include "engine/os/stored_settings.h"
#include "game/backend/badges/badge_options.h"
#include "game/backend/game_data.h"
#include "game/backend/player/play_fab_user_data.h"
#include "game/backend/player/stored_values.h"

namespace tarvo {
namespace {

template <class T>
void LoadSeenSet(T& seen, std::string_view key) {
  // Without stored text the set keeps what it already holds; text that can't be parsed replaces it
  // with a default one.
  const std::string text = StoredSettings::GetString(key);
  if (!text.empty()) seen = ParseStored<T>(text).value_or(T());
}

// Gives the checks an id to look up even when the caller passed no parameters, since front() of an
// empty list is undefined.
std::string FirstOf(const BadgeParameters& parameters) {
  return parameters.empty() ? std::string() : parameters.front();
}

/// Something new is shown with the second picture.
BadgeReturn Novelties(int count) {
  return {count, count > 0 ? 1 : 0};
}

// An id without an entry in the map counts as 0, and find adds no entry for it.
template <class Predicate>
int CountSkills(const tarvocore::CharacterSkillMap& skills, const std::string& characterId,
                Predicate counts) {
  const auto owner = skills.find(characterId);
  if (owner == skills.end()) return 0;
  return static_cast<int>(
      std::ranges::count_if(owner->second, [&](const auto& entry) { return counts(entry.second); }));
}

}  // namespace

void PlayFabUserData::LoadSeenCharacterBadges() {
  LoadSeenSet(SeenBadges, SEEN_BADGES_PREFS_KEY);
}

void PlayFabUserData::LoadScreenSeenBadges() {
  LoadSeenSet(ScreenSeenBadges, SEEN_SCREEN_BADGES_PREFS_KEY);
}

void PlayFabUserData::LoadSeenSkillBadges() {
  LoadSeenSet(SeenSkillBadges, SEEN_SKILL_BADGES_PREFS_KEY);
}

void PlayFabUserData::SaveSeenCharacterBadges() const {
  StoredSettings::SetString(SEEN_BADGES_PREFS_KEY, ToJson(SeenBadges).Dump());
}

void PlayFabUserData::SaveScreenSeenBadges() const {
  StoredSettings::SetString(SEEN_SCREEN_BADGES_PREFS_KEY, ToJson(ScreenSeenBadges).Dump());
}

void PlayFabUserData::SaveSeenSkillBadges() const {
  StoredSettings::SetString(SEEN_SKILL_BADGES_PREFS_KEY, ToJson(SeenSkillBadges).Dump());
}

void PlayFabUserData::RegisterBadges() {
  using Store = PlayFabUserData;
  struct Badge {
    BadgeTypes Type;
    BadgeReturn (Store::*Check)(const BadgeParameters&);
    // Stays null for badge types that can't be marked as viewed.
    int (Store::*Mark)(int, const BadgeParameters&) = nullptr;
  };
  const Badge badges[] = {
      {BadgeTypes::RankSeasonEnded, &Store::BadgeSeasonCheck},
      {BadgeTypes::AllCharacters, &Store::AllCharactersCheck},
      {BadgeTypes::AllSkills, &Store::AllSkillsCheck},
      {BadgeTypes::AllUpgrades, &Store::AllUpgradesCheck},
      {BadgeTypes::Character, &Store::CharacterCheck, &Store::MarkCharacterBadgeAsViewed},
      {BadgeTypes::ScreenSeen, &Store::ScreenSeenCheck, &Store::MarkScreenSeenBadgeAsSeen},
      {BadgeTypes::Skill, &Store::SkillCheck, &Store::MarkSkillBadgeAsViewed},
      {BadgeTypes::UpgradeSkill, &Store::UpgradeCheck},
  };
  for (const Badge& badge : badges) {
    // The badge is captured by value because the local array is gone by the time the manager calls
    // back.
    const auto check = [this, badge](const BadgeParameters& parameters,
                                     const BadgeManager::ValueCallback& answer) {
      CallIfSet(answer, (this->*badge.Check)(parameters));
    };
    const auto mark = [this, badge](int levelViewed, const BadgeParameters& parameters,
                                    const BadgeManager::MarkCallback& answer) {
      CallIfSet(answer, (this->*badge.Mark)(levelViewed, parameters));
    };
    // A type without a mark hands over null, so the lambda above never calls through a null member
    // pointer.
    BadgeManager::instance()->AddBadge(badge.Type, WhileAlive(this, check),
                                       badge.Mark ? BadgeManager::Mark(WhileAlive(this, mark)) : nullptr);
  }
}

// Calls the check with each character's id as the only parameter and ignores the picture it
// returns. Characters answering 2, 0 and 3 give 5.
int PlayFabUserData::SumOverCharacters(BadgeReturn (PlayFabUserData::*check)(const BadgeParameters&)) {
  int sum = 0;
  for (const auto& [id, character] : Characters)
    sum += (this->*check)({id}).Number;
  return sum;
}

BadgeReturn PlayFabUserData::BadgeSeasonCheck(const BadgeParameters&) {
  // The picture is 1 even when the number is 0, unlike in Novelties.
  return {HasSeasonRewards() ? 1 : 0, 1};
}

BadgeReturn PlayFabUserData::CharacterCheck(const BadgeParameters& parameters) {
  const std::string id = FirstOf(parameters);
  // Ownership is tested first, so BadgeOptions is asked only about characters the player has.
  return Novelties(Characters.contains(id) && BadgeOptions::GetOnCharacterSeen(id) ? 1 : 0);
}

BadgeReturn PlayFabUserData::AllCharactersCheck(const BadgeParameters&) {
  return Novelties(SumOverCharacters(&PlayFabUserData::CharacterCheck));
}

BadgeReturn PlayFabUserData::ScreenSeenCheck(const BadgeParameters& parameters) {
  // The presence of the key decides, not its value: a screen marked with level 0 counts as seen
  // too.
  return {ScreenSeenBadges.contains(FirstOf(parameters)) ? 0 : 1, 0};
}

BadgeReturn PlayFabUserData::SkillCheck(const BadgeParameters& parameters) {
  // A skill card asks about its own skill; everything else about all of a character's skills.
  if (const auto* skill = GetPlayerSkill(FirstOf(parameters))) {
    return Novelties(skill->Unlocked() && BadgeOptions::GetOnCharacterSkills(skill->SkillDatabaseID) ? 1 : 0);
  }
  // Reached when the id names no owned skill; it is then taken as a character id, which is what
  // AllSkillsCheck passes in.
  return Novelties(CountSkills(Skills, FirstOf(parameters), [](const auto& skill) {
    return skill.Unlocked() && BadgeOptions::GetOnCharacterSkills(skill.SkillDatabaseID);
  }));
}

BadgeReturn PlayFabUserData::AllSkillsCheck(const BadgeParameters&) {
  return Novelties(SumOverCharacters(&PlayFabUserData::SkillCheck));
}

BadgeReturn PlayFabUserData::UpgradeCheck(const BadgeParameters& parameters) {
  // Each skill is measured against the whole balance by itself. With 100 soft currency and two
  // skills that cost 80 and have their fragments, both count and the badge shows 2.
  const auto isAffordable = [this](const tarvocore::PlayerCharacterSkill& skill) {
    const tarvocore::SkillLevelDefinition step = GameData::Levels().GetSkillLevelDefinition(skill);
    return skill.SkillFragments >= step.FragmentsNeeded && SoftCurrency() >= step.SoftCurrencyNeeded;
  };
  return {CountSkills(Skills, FirstOf(parameters), isAffordable), 0};
}

BadgeReturn PlayFabUserData::AllUpgradesCheck(const BadgeParameters&) {
  return {SumOverCharacters(&PlayFabUserData::UpgradeCheck), 0};
}

int PlayFabUserData::MarkCharacterBadgeAsViewed(int /*levelViewed*/, const BadgeParameters& parameters) {
  if (const std::string id = FirstOf(parameters); !id.empty()) BadgeOptions::SetCharacterAsSeen(id);
  return 0;
}

// Changes the map in memory only; SaveScreenSeenBadges writes it to the settings. Without a screen
// name nothing is stored and the answer is 0.
int PlayFabUserData::MarkScreenSeenBadgeAsSeen(int levelViewed, const BadgeParameters& parameters) {
  const std::string screenName = FirstOf(parameters);
  if (screenName.empty()) return 0;
  ScreenSeenBadges[screenName] = levelViewed;
  return levelViewed;
}

// Goes through all parameters, where the other marks use just the first. Ids that are unknown,
// still locked or already in SeenSkillBadges are passed over.
int PlayFabUserData::MarkSkillBadgeAsViewed(int /*levelViewed*/, const BadgeParameters& parameters) {
  for (const std::string& id : parameters) {
    const auto* skill = GetPlayerSkill(id);
    if (skill && skill->Unlocked() && std::ranges::count(SeenSkillBadges, id) == 0) {
      BadgeOptions::SetCharacterSkillAsSeen(id);
    }
  }
  return 0;
}

}  // namespace tarvo
