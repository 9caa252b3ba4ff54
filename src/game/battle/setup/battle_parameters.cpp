/*
 * Turns two player loadouts into the records that describe a battle. Each loadout becomes a main
 * character and up to two supports; each character looks itself up in the database, takes its
 * health from the table there and resolves its skills by id. Users, ranks and arena are then added
 * from the session and the signed-in player, as far as these exist. Ids that are not found leave
 * an empty record, slot or skill, but an ability whose animation name is unknown makes the
 * construction throw.
 */
#include "game/battle/setup/battle_parameters.h"

#include "base/enum_names.h"
#include "base/log.h"
#include "game/backend/game_data.h"
#include "game/backend/player/play_fab_user_data.h"
#include "game/backend/session/play_fab_manager.h"
#include "game/battle/character/character_anim_type.h"
#include "game/battle/definitions/affinity_definition.h"
#include "game/shell/network/time_manager.h"

namespace tarvo {
namespace {

using tarvocore::PlayerLoadout;
using tarvocore::SkillID;

CharacterAnimType AnimationNamed(std::string_view name) {
  const auto type = ParseEnum<CharacterAnimType>(name);
  if (!type) throw std::invalid_argument(fmt::format("\"{}\" is not a character animation", name));
  return *type;
}

// An unknown id gives no skill, which callers take as an empty slot. A known ability with a bad
// animation name still throws.
std::optional<BattleSkillParameters> SkillNamed(std::string_view id) {
  const auto* ability = GameData::CharacterDB().GetAbility(id);
  if (!ability) return std::nullopt;
  return BattleSkillParameters(ability->Color, ability->Id, ability->AnimType);
}

/// The defaults stand in for a definition that cannot be loaded.
Color AffinityColor(tarvocore::GemColorCode code) {
  const auto affinity = AffinityDefinition::Instance();
  return (affinity ? affinity->AffinityColors() : AffinityDefinition::AffinityColorsDefinition())
      .GetByColorCode(code);
}

// The rank follows from the points and the server's time. It stays null while the game data is not
// loaded.
BattleParameters::UserInfo DescribeUser(std::string displayId, int rankPoints, float mmr) {
  const auto* rank = GameData::IsLoaded() ? GameData::Ranks().GetFromPoints(
                                                rankPoints, TimeManager::instance()->ServerUtcNow())
                                          : nullptr;
  return {std::move(displayId), rankPoints, mmr, rank};
}

/// Ids come from the opponent's device too, and name the packages to load: only the character's own skins
/// pass.
void Dress(BattleCharacterParameters& character, const std::string& skinId, int colorIndex) {
  const auto* entry =
      GameData::IsLoaded() ? GameData::CharacterDB().GetCharacter(character.CharacterId) : nullptr;
  // The character's own id passes as a skin too. A refused id leaves SkinId as it was, which is
  // empty for a new record and means the base skin.
  if (entry && (skinId == entry->ID || std::ranges::count(entry->Skin_IDs, skinId) > 0))
    character.SkinId = skinId;
  character.ColorIndex = std::max(colorIndex, 0);
}

}  // namespace

BattleSkillParameters::BattleSkillParameters(tarvocore::GemColorCode colorCode, std::string id,
                                             std::string_view animType)
    : Id(std::move(id)),
      Color(AffinityColor(colorCode)),
      ColorCode(colorCode),
      AnimType(AnimationNamed(animType)) {}

BattleCharacterParameters::BattleCharacterParameters(bool isPlayer1, const std::string& characterId,
                                                     int startingHealth, int level,
                                                     const std::vector<std::string>& skillIds, bool useShadow)
    : IsPlayer1(isPlayer1), UseShadow(useShadow) {
  // Without game data only the id is kept; level, health, name and skills stay at their defaults.
  if (!GameData::IsLoaded()) {
    CharacterId = characterId;
    return;
  }
  const auto* entry = GameData::CharacterDB().GetCharacter(characterId);
  if (!entry) {
    Log::Error("Character {} not found", characterId);
    return;
  }
  CharacterId = entry->ID;
  Name = entry->Name;
  // Without a health table, the health that the referee sends is all there is.
  Level = std::clamp(level, 1, std::max(static_cast<int>(entry->HP.size()), 1));
  // Levels count from 1 and the table from 0. With ten entries, level 15 is held to 10 and reads
  // HP[9], while level 0 becomes 1 and reads HP[0].
  MaxHealth = entry->HP.empty() ? 0 : entry->HP[Level - 1];
  StartingHealth = startingHealth != 0 ? startingHealth : MaxHealth;

  const auto equip = [this](SkillID slot, std::string_view id) {
    if (auto skill = SkillNamed(id)) Skills.emplace(slot, std::move(*skill));
  };
  const auto& regularSkills = skillIds.empty() ? entry->Skills : skillIds;
  // The place in the list is the slot, so the order of the ids decides which skill lands where.
  for (int position = 0; position < std::ssize(regularSkills); ++position) {
    const auto slot = static_cast<SkillID>(position);
    if (IsRegularSkill(slot)) {
      equip(slot, regularSkills[position]);
    } else if (!skillIds.empty()) {  // A character's own list is a choice, and may well be longer.
      Log::Warning("Trying to use a skill slot ({}) that is not SkillA or SkillB, what are you doing??",
                   EnumName(slot));
    }
  }
  // The super and the support skill come from the database entry, whatever ids the loadout lists.
  equip(SkillID::SkillSuper, entry->Super);
  SupportSkill = SkillNamed(entry->SupportSkill);
}

// Members are initialised in the order the class declares them, so the character records read the
// loadouts before these are moved into their members. Declaring the loadouts ahead of the
// characters would build the records from moved-from data.
BattleParameters::BattleParameters(tarvo::BattleMode mode, PlayerLoadout player1Loadout,
                                   PlayerLoadout player2Loadout, const std::string& player2DisplayName,
                                   int player2Points)
    : CameraParameters(mode),
      Player1Characters(CreateCharacterParameters(player1Loadout, true)),
      Player2Characters(CreateCharacterParameters(player2Loadout, false)),
      BattleMode(mode),
      Player1Loadout(std::move(player1Loadout)),
      Player2Loadout(std::move(player2Loadout)) {
  if (const auto session = PlayFabManager::instance()) Arena = session->DefaultArena();
  if (const auto player = PlayFabUserData::instance()) {
    const auto& account = player->UserAccountInfo;
    Player1UserInfo = DescribeUser(account ? account->DisplayName : "", player->Points, player->MMR);
    // This rank is looked up by id, while the one in Player1UserInfo follows from points, so the
    // two can differ. VsScreen compares them to decide whose rank sets its look.
    if (GameData::IsLoaded()) ChosenRank = GameData::Ranks().GetById(player->CurrentRank);
  }
  if (!player2DisplayName.empty()) Player2UserInfo = DescribeUser(player2DisplayName, player2Points, -1);
}

BattleParameters::Characters BattleParameters::CreateCharacterParameters(const PlayerLoadout& loadout,
                                                                         bool isPlayer1) {
  Characters characters;
  // The main slot is filled even when the id is unknown; its record then has an empty CharacterId.
  // Supports differ: theirs stays an empty optional.
  characters[0].emplace(isPlayer1, loadout.MainCharacterID, loadout.StartingHealth, loadout.Level,
                        loadout.SkillIDs, true);
  Dress(*characters[0], loadout.MainCharacterSkinID, loadout.MainCharacterColorIndex);

  // With a CharacterCount of 3, supports 0 and 1 go to slots 1 and 2.
  for (int support = 0; support + 1 < CharacterCount; ++support) {
    const std::string id = loadout.GetSupportCharacterID(support);
    if (!GameData::IsLoaded() || !GameData::CharacterDB().ContainsCharacter(id)) continue;
    // The 0 asks for full health and the empty list for the character's own skills.
    auto& character = characters[support + 1].emplace(isPlayer1, id, 0, loadout.GetSupportLevel(support),
                                                      std::vector<std::string>(), true);
    Dress(character, loadout.GetSupportSkinID(support), loadout.GetSupportColorIndex(support));
  }
  return characters;
}

}  // namespace tarvo
