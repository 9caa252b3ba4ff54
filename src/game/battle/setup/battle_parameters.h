#pragma once

#include <array>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/combat/player_loadout.h"
#include "core/combat/skill_id.h"
#include "engine/scene/maths.h"
#include "game/battle/battle_mode.h"
#include "game/battle/camera/camera_parameters.h"

namespace tarvocore {
class PvpRank;
}

namespace tarvo {

enum class CharacterAnimType;

/// One skill of a battle's character.
struct BattleSkillParameters {
  /// Throws `std::invalid_argument` when `animType` names no animation.
  BattleSkillParameters(tarvocore::GemColorCode colorCode, std::string id, std::string_view animType);

  std::string Id;
  /// By the colour-blind mode in force when the record was built.
  tarvo::Color Color;
  tarvocore::GemColorCode ColorCode;
  float MaxCharge = 1;
  CharacterAnimType AnimType;
};

/// One character of a battle, or of a screen that shows a single one.
struct BattleCharacterParameters {
  BattleCharacterParameters() = default;
  /// A starting health of 0 is full health, and no skill ids means the character's own. The level is held to
  /// the character's table. An unknown id is logged and leaves the record empty.
  BattleCharacterParameters(bool isPlayer1, const std::string& characterId, int startingHealth, int level,
                            const std::vector<std::string>& skillIds, bool useShadow);

  int SkillCount() const { return static_cast<int>(Skills.size()); }

  std::string CharacterId;
  /// Empty for the base skin.
  std::string SkinId;
  int ColorIndex = 0;
  bool IsPlayer1 = false;
  std::string Name;
  int StartingHealth = 0;
  int MaxHealth = 0;
  /// From 1.
  int Level = 0;
  /// SkillA, SkillB and SkillSuper, as far as they are known.
  std::map<tarvocore::SkillID, BattleSkillParameters> Skills;
  std::optional<BattleSkillParameters> SupportSkill;
  bool UseShadow = false;
};

/// Describes a battle before it starts. Plain data, not changed while the battle runs. The battle screen
/// takes it as its first option, a `std::shared_ptr<BattleParameters>`.
class BattleParameters {
 public:
  static constexpr int CharacterCount = 3;

  /// How a player is shown.
  struct UserInfo {
    std::string DisplayId;
    int RankPoints = 0;
    /// -1 for the opponent.
    float MMR = -1;
    const tarvocore::PvpRank* Rank = nullptr;
  };
  /// The main character, then the two supports.
  using Characters = std::array<std::optional<BattleCharacterParameters>, CharacterCount>;
  /// A row for each gem, laid out by `BoardGemOrderEnum`.
  using InitialBoard = std::vector<std::vector<int>>;

  BattleParameters() = default;
  /// With no display name, the opponent is not a person.
  BattleParameters(tarvo::BattleMode mode, tarvocore::PlayerLoadout player1Loadout,
                   tarvocore::PlayerLoadout player2Loadout, const std::string& player2DisplayName = {},
                   int player2Points = 0);

  /// An empty or unknown support leaves its slot empty.
  static Characters CreateCharacterParameters(const tarvocore::PlayerLoadout& loadout, bool isPlayer1);

  const Characters& CharactersOf(int playerID) const {
    return playerID == 0 ? Player1Characters : Player2Characters;
  }
  const tarvocore::PlayerLoadout& LoadoutOf(int playerID) const {
    return playerID == 0 ? Player1Loadout : Player2Loadout;
  }

  std::string Arena;
  const tarvocore::PvpRank* ChosenRank = nullptr;
  /// The arena camera of the mode.
  tarvo::CameraParameters CameraParameters;
  Characters Player1Characters;
  Characters Player2Characters;
  /// Empty when nobody is signed in.
  std::optional<UserInfo> Player1UserInfo;
  /// Empty unless the opponent is a person.
  std::optional<UserInfo> Player2UserInfo;
  tarvo::BattleMode BattleMode = tarvo::BattleMode::Default;
  tarvocore::PlayerLoadout Player1Loadout;
  tarvocore::PlayerLoadout Player2Loadout;

  // The tutorial's script.
  /// The first pairs, each "colour,crash,colour,crash".
  std::vector<std::string> Player1InitialQueue;
  std::vector<std::string> Player2InitialQueue;
  InitialBoard Player1InitialBoard;
  InitialBoard Player2InitialBoard;
  /// Plays in place of the opposing character's own computer player.
  std::string TutorialAIOverride;
};

}  // namespace tarvo
