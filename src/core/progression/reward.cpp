/*
 * Reads what a reward id names from the id's own text and the character database, merges reward
 * lists, and converts a log-in gift to and from one line of text. The id helpers build on each
 * other: a colour id is stripped to its skin id, and that is cut down to its character.
 */
#include "core/progression/reward.h"

#include <fmt/core.h>

#include <algorithm>

#include "base/strings.h"
#include "core/data/character_database.h"
#include "core/data/constants.h"
#include "core/progression/backend_keys.h"

namespace tarvocore {
namespace {

bool IsColorReward(std::string_view rewardId) {
  return tarvo::ContainsText(rewardId, Constants::COLOR_REWARD_SUFFIX);
}

}  // namespace

// The first match wins, and Costume is simply what remains, so an unknown id also comes out as a
// Costume rather than as an error.
RewardKind Reward::KindOf(std::string_view rewardId, const CharacterDatabase& database) {
  const auto isTag = [&](std::string_view tag) { return tarvo::EqualsIgnoreCase(rewardId, tag); };
  if (std::ranges::any_of(CURRENCY_CODES, isTag)) return RewardKind::Currency;
  if (isTag(RANK_POINTS_ID)) return RewardKind::RankPoints;
  if (database.ContainsCharacter(rewardId)) return RewardKind::Character;
  if (database.ContainsAbility(rewardId)) return RewardKind::Skill;
  return IsColorReward(rewardId) ? RewardKind::Color : RewardKind::Costume;
}

std::string Reward::GetSkinIdForColorReward(std::string_view rewardId) {
  return tarvo::ReplaceAll(rewardId, Constants::COLOR_REWARD_SUFFIX, "");
}

// Without a separator, `find` gives npos and the whole skin id is kept before the suffix.
std::string Reward::GetCharacterIdFromSkinOrColorReward(std::string_view rewardId) {
  const std::string skinId = GetSkinIdForColorReward(rewardId);
  return skinId.substr(0, skinId.find(Constants::CHARACTER_ID_SEPARATOR))
      .append(Constants::CHARACTER_REWARD_SUFFIX);
}

std::string Reward::GetCharacterIdFromSkillReward(std::string_view rewardId) {
  const std::string_view marker = Constants::SKILL_REWARD_IDENTIFIER;
  // Leading markers go first, since otherwise the search below would stop at position 0 and return
  // an empty id.
  while (rewardId.starts_with(marker)) {
    rewardId.remove_prefix(marker.size());
  }
  return std::string(rewardId.substr(0, rewardId.find(marker)));
}

std::vector<Reward> Reward::GroupRewards(const std::vector<Reward>& rewardListToGroup) {
  std::vector<Reward> grouped;
  for (const Reward& reward : rewardListToGroup) {
    const auto first = std::ranges::find(grouped, reward.RewardId, &Reward::RewardId);
    // A colour's Amount is an index, so a sum would name another colour. A reward that carries
    // another stays apart, because adding its amount alone would lose what it carries.
    const bool addsUp = !reward.ExtraReward && !reward.OverriddenReward && !IsColorReward(reward.RewardId);
    if (first != grouped.end() && addsUp) {
      // The order of first appearance holds: A 10, B 1, A 5 becomes A 15, B 1.
      first->Amount += reward.Amount;
    } else {
      grouped.push_back(reward);
    }
  }
  return grouped;
}

int Reward::RarityIndex() const {
  const auto found = std::ranges::find(RewardRarity, Rarity);
  return found == RewardRarity.end() ? 0 : static_cast<int>(found - RewardRarity.begin());
}

std::optional<StartupGift> StartupGift::Parse(std::string_view text) {
  constexpr std::size_t FIRST_REWARD_FIELD = 3;
  const std::vector<std::string> fields = tarvo::Split(text, ',');
  if (fields.size() <= FIRST_REWARD_FIELD) return std::nullopt;

  StartupGift gift{
      .Title = fields[0], .Message = fields[1], .Rarity = tarvo::ParseInt(fields[2]).value_or(0)};
  // Ids and amounts alternate from index 3. "Hi,Welcome,2,RP,50" has five fields, so the loop runs
  // once; a last id without an amount is never reached.
  for (std::size_t i = FIRST_REWARD_FIELD; i + 1 < fields.size(); i += 2) {
    if (const auto amount = tarvo::ParseInt(fields[i + 1])) {
      gift.Rewards.push_back({.RewardId = fields[i], .Amount = *amount});
    }
  }
  return gift;
}

// Only a reward's id and amount survive the text. A gift without rewards gives three fields, which
// Parse turns down.
std::string StartupGift::ToText() const {
  std::string text = fmt::format("{},{},{}", Title, Message, Rarity);
  for (const Reward& reward : Rewards) {
    text += fmt::format(",{},{}", reward.RewardId, reward.Amount);
  }
  return text;
}

void Reward::Describe(tarvo::Fields& fields) {
  fields.Optional("RewardId", RewardId);
  fields.Optional("Amount", Amount);
  fields.Optional("Rarity", Rarity);
  fields.Optional("OverriddenReward", OverriddenReward);
  fields.Optional("ExtraReward", ExtraReward);
}

void GachaSlot::Describe(tarvo::Fields& fields) {
  fields.Optional("item", item);
  fields.Optional("amounts", amounts);
  fields.Optional("rarity", rarity);
  fields.Optional("chance", chance);
  fields.Optional("probabilities", probabilities);
}

void GachaDefinition::Describe(tarvo::Fields& fields) {
  fields.Optional("id", id);
  fields.Optional("slots", slots);
}

void TutorialChestData::Describe(tarvo::Fields& fields) {
  fields.Optional("Rewards", Rewards);
  fields.Optional("AlreadyClaimed", AlreadyClaimed);
}

}  // namespace tarvocore
