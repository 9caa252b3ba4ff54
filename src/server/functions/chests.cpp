/*
 * Turns a chest's definition into rewards for one player. Draw rolls each slot, picks one of its
 * choices by weight and passes each item of that choice through Resolve, which returns a plain
 * item as it is and swaps a wildcard for one of the Candidates, or for gold when there are none.
 * One roster serves a whole draw: OpenChest grants into it as it goes, so a later wildcard sees
 * the earlier rewards, while DrawChest leaves it as loaded.
 */
#include "server/functions/chests.h"

#include <algorithm>
#include <numeric>

#include "core/data/constants.h"
#include "core/progression/backend_keys.h"
#include "server/api/request.h"
#include "server/functions/roster.h"
#include "server/functions/standing.h"

namespace tarvo {
namespace {

using namespace tarvocore;

/// By rarity.
constexpr std::array<std::string_view, 4> ANY_SKILL = {"COCH", "ROCH", "EOCH", "LOCH"};
constexpr std::string_view ANY_CHARACTER = "LCH";
constexpr std::string_view ANY_COSTUME = "CS";
constexpr std::string_view ANY_COLOR = "COL";

// What is given when the player has everything that a wildcard could draw.
constexpr int GOLD_PER_FRAGMENT = 10;
constexpr int GOLD_PER_STYLE = 200;

// Walks along the weights, taking each from the roll until it falls below zero. The weights need
// not add up to one: with {1, 3} and a random value of 0.5 the roll is 2, taking 1 leaves 1, and
// index 1 is chosen; a value of 0.2 gives 0.8, which stops at index 0.
std::size_t PickWeighted(const std::vector<float>& weights, RandomSource& random) {
  double roll = random.Value() * std::accumulate(weights.begin(), weights.end(), 0.0);
  std::size_t index = 0;
  // The last weight is not subtracted, so a rounding error in the sum cannot push the index past
  // the end.
  while (index + 1 < weights.size() && (roll -= weights[index]) >= 0)
    ++index;
  return index;
}

/// Lists what each wildcard could become for one player.
class Candidates {
 public:
  // Both are kept by reference and must outlive this object. Resolve builds a new one for each
  // wildcard, so the lists reflect the roster at that moment.
  Candidates(const Call& call, const Roster& roster) : call(call), roster(roster) {}

  // The amount counts fragments, and styles ignore it.
  std::vector<Reward> For(std::string_view wildcard, int amount) const {
    if (wildcard == ANY_CHARACTER) return CharacterFragments(amount);
    if (wildcard == ANY_COSTUME || wildcard == ANY_COLOR) return Styles(wildcard == ANY_COLOR);

    // With no skill of that rarity to improve, the next lower one serves.
    std::vector<Reward> skills;
    // The difference is signed, so the loop can step below zero and end. EOCH starts at 2 and
    // tries 2, 1 and 0, stopping at the first rarity that yields a skill; it does not try a higher
    // one.
    for (auto rarity = std::ranges::find(ANY_SKILL, wildcard) - ANY_SKILL.begin();
         rarity >= 0 && skills.empty(); --rarity) {
      skills = SkillFragments(static_cast<int>(rarity), amount);
    }
    return skills;
  }

 private:
  std::vector<Reward> SkillFragments(int rarity, int amount) const {
    std::vector<Reward> rewards;
    for (const CharacterDatabaseElement& definition : call.Title.Characters().GetAllCharacters()) {
      if (!roster.Characters.at(definition.ID).Unlocked()) continue;
      for (const std::string& id : definition.Skills) {
        // The roster must have an entry for each skill of an unlocked character, because `at`
        // throws otherwise.
        const PlayerCharacterSkill& skill = roster.Skills.at(definition.ID).at(id);
        // The rarity compared is the one the player's skill has now, counted from 0 like the
        // positions in ANY_SKILL.
        if (skill.SkillRarity == rarity && !call.Title.Levels.IsMaxSkillLevel(skill)) {
          rewards.push_back({id, amount, RarityName(rarity)});
        }
      }
    }
    return rewards;
  }

  std::vector<Reward> CharacterFragments(int amount) const {
    const Standing standing(call.Caller, call.Title, call.Now);
    std::vector<Reward> locked;
    std::vector<Reward> owned;
    for (const CharacterDatabaseElement& definition : call.Title.Characters().GetAllCharacters()) {
      const PlayerCharacter& character = roster.Characters.at(definition.ID);
      // This applies to owned characters too: one that is unreleased, or above the player's
      // highest rank, gets no fragments from the wildcard.
      const bool isOffered = definition.Released && definition.IsUnlockedAtRank(&standing.HighestRank());
      if (!isOffered || call.Title.Levels.IsMaxCharacterLevel(character)) continue;
      (character.Unlocked() ? owned : locked)
          .push_back({definition.ID, amount, RarityName(character.CharacterRarity - 1)});
    }
    // Owned characters count only once no locked one is left. With one locked and ten owned, the
    // locked one is the sole candidate.
    return locked.empty() ? owned : locked;
  }

  // For a costume, lists the skins that the player lacks. For a colour, lists the missing colours
  // of skins already owned, so a colour is not drawn for a skin that the player cannot wear.
  std::vector<Reward> Styles(bool wantsColor) const {
    std::vector<Reward> rewards;
    for (const CharacterDatabaseElement& definition : call.Title.Characters().GetAllCharacters()) {
      const PlayerCharacter& character = roster.Characters.at(definition.ID);
      if (!character.Unlocked()) continue;
      std::vector<std::string> skins = definition.Skin_IDs;
      // The character's own id serves as a skin id as well, so its basic look has colours to draw
      // like the others.
      skins.push_back(definition.ID);
      for (const std::string& skin : skins) {
        // Colour 0 stands for the skin itself, which is why the colours below start at 1.
        const bool hasSkin = character.OwnsColor(skin, 0);
        if (!hasSkin && !wantsColor) rewards.push_back({skin, 1});
        if (!hasSkin || !wantsColor) continue;
        for (int color = 1; color < call.Title.ColorCount(skin); ++color) {
          // Here the reward's amount holds the colour's index and not a quantity. A skin with 4
          // colours can yield 1, 2 and 3.
          if (!character.OwnsColor(skin, color))
            rewards.push_back({skin + std::string(Constants::COLOR_REWARD_SUFFIX), color});
        }
      }
    }
    return rewards;
  }

  const Call& call;
  const Roster& roster;
};

Reward Resolve(const Reward& item, const Call& call, const Roster& roster) {
  if (!IsChestWildcard(item.RewardId)) return item;
  const std::vector<Reward> candidates = Candidates(call, roster).For(item.RewardId, item.Amount);
  if (candidates.empty()) {
    const bool isStyle = item.RewardId == ANY_COSTUME || item.RewardId == ANY_COLOR;
    // A style is worth a flat sum, while fragments pay by their number: 5 fragments become 50
    // gold.
    return {SoftCurrencyPlayFabKey, isStyle ? GOLD_PER_STYLE : GOLD_PER_FRAGMENT * item.Amount, item.Rarity};
  }
  Reward reward = call.Random.Pick(candidates);
  // Styles are listed without a rarity and take that of the chest's item. Fragments keep the
  // rarity of the skill or character drawn, which may differ from the item's.
  if (reward.Rarity.empty()) reward.Rarity = item.Rarity;
  return reward;
}

/// Each reward that is granted at once shapes what the next wildcard may become.
std::vector<Reward> Draw(Call& call, const GachaDefinition& chest, Roster& roster, bool grants) {
  std::vector<Reward> rewards;
  for (const GachaSlot& slot : chest.slots) {
    if (call.Random.Value() >= slot.chance) continue;
    // One choice is made for the whole slot, and all of its items are given. The lists of items,
    // amounts and rarities must therefore match in shape, and there must be a choice for each
    // weight.
    const std::size_t choice = PickWeighted(slot.probabilities, call.Random);
    for (std::size_t i = 0; i < slot.item[choice].size(); ++i) {
      rewards.push_back(
          Resolve({slot.item[choice][i], slot.amounts[choice][i], slot.rarity[choice][i]}, call, roster));
      if (grants) roster.Grant(rewards.back(), call.Now);
    }
  }
  return rewards;
}

}  // namespace

std::string RarityName(int index) {
  // An index out of range gets the nearest name, so -1 reads as the first rarity.
  return std::string(Reward::RewardRarity[std::clamp<int>(index, 0, Reward::RewardRarity.size() - 1)]);
}

bool IsChestWildcard(std::string_view item) {
  return std::ranges::count(ANY_SKILL, item) > 0 || item == ANY_CHARACTER || item == ANY_COSTUME ||
         item == ANY_COLOR;
}

std::vector<Reward> OpenChest(Call& call, const GachaDefinition& chest) {
  Roster roster(call.Caller, call.Title);
  std::vector<Reward> rewards = Draw(call, chest, roster, true);
  // Saved once, after the last item, since Draw only grants into the roster.
  roster.Save();
  return rewards;
}

// With nothing granted between items, two wildcards in one chest may become the same reward.
std::vector<Reward> DrawChest(Call& call, const GachaDefinition& chest) {
  Roster roster(call.Caller, call.Title);
  return Draw(call, chest, roster, false);
}

}  // namespace tarvo
