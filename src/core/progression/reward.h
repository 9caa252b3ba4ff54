#pragma once

#include "base/fields.h"

namespace tarvocore {

class CharacterDatabase;

/// What a reward id names.
enum class RewardKind { Currency, RankPoints, Character, Skill, Color, Costume };

/// One granted item.
struct Reward {
  static constexpr std::array<std::string_view, 4> RewardRarity = {"Common", "Rare", "Epic", "Legendary"};
  static constexpr std::string_view RANK_POINTS_ID = "RP";

  std::string RewardId;
  /// Currency units, fragments or rank points; for a colour, its index.
  int Amount = 0;
  std::string Rarity;
  /// What was drawn first and turned into this. It is shown and never granted.
  std::shared_ptr<Reward> OverriddenReward;
  /// Granted after this one, and may have its own.
  std::shared_ptr<Reward> ExtraReward;

  static RewardKind KindOf(std::string_view rewardId, const CharacterDatabase& database);
  static std::string GetSkinIdForColorReward(std::string_view rewardId);
  static std::string GetCharacterIdFromSkinOrColorReward(std::string_view rewardId);
  static std::string GetCharacterIdFromSkillReward(std::string_view rewardId);

  /// Adds each plain repeat of an id to its first occurrence. Colours are never added up.
  static std::vector<Reward> GroupRewards(const std::vector<Reward>& rewardListToGroup);

  /// The position of `Rarity` in `RewardRarity`; 0 for any other text.
  int RarityIndex() const;
  /// Shares the overridden and the extra reward with this one.
  Reward Clone() const { return *this; }

  void Describe(tarvo::Fields& fields);
};

/// The gift that is announced at log-in, stored as one comma-separated text.
struct StartupGift {
  std::string Title;
  std::string Message;
  /// Which chest presents it, from 0.
  int Rarity = 0;
  std::vector<Reward> Rewards;

  /// Nothing for fewer than four fields. An unreadable rarity counts as 0; a reward with no readable amount
  /// is left out.
  static std::optional<StartupGift> Parse(std::string_view text);
  std::string ToText() const;
};

/// One part of a chest: with `chance`, it gives one of its alternatives, each a list of rewards.
struct GachaSlot {
  std::vector<std::vector<std::string>> item;
  std::vector<std::vector<int>> amounts;
  std::vector<std::vector<std::string>> rarity;
  float chance = 1;
  /// The weight of each alternative.
  std::vector<float> probabilities;

  void Describe(tarvo::Fields& fields);
};

/// What a chest may hold.
struct GachaDefinition {
  std::string id;
  std::vector<GachaSlot> slots;

  void Describe(tarvo::Fields& fields);
};

/// The chest of a tutorial milestone. A player opens each once; asked again, the server shows the same
/// rewards with `AlreadyClaimed` set, and grants nothing.
struct TutorialChestData {
  std::vector<Reward> Rewards;
  bool AlreadyClaimed = false;

  void Describe(tarvo::Fields& fields);
};

}  // namespace tarvocore
