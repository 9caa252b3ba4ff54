#pragma once

#include <array>
#include <optional>
#include <string>

namespace tarvocore {
class PvpRank;
}

namespace tarvo {

/// One character of a battle.
struct BattleCharacterParameters {
  std::string CharacterId;
  /// From 1.
  int Level = 0;
};

/// Describes a battle before it starts. Plain data, not changed while the battle runs.
class BattleParameters {
 public:
  /// How a player is shown.
  struct UserInfo {
    std::string DisplayId;
    int RankPoints = 0;
    /// -1 for the opponent.
    float MMR = -1;
    const tarvocore::PvpRank* Rank = nullptr;
  };
  /// The main character, then the two supports.
  using Characters = std::array<std::optional<BattleCharacterParameters>, 3>;

  Characters Player1Characters;
  Characters Player2Characters;
  std::optional<UserInfo> Player1UserInfo;
  /// Empty unless the opponent is a person.
  std::optional<UserInfo> Player2UserInfo;
};

}  // namespace tarvo
