/*
 * Draws tours at random from recipes that the player's rank opens, with opponents from the
 * character database. The constructor fixes the rank index and loadout once; the rank then picks a
 * tier of recipes, and one recipe with one shuffled cast yields the stages in order. Nothing is
 * saved here, so a new tour exists only in the returned value. The call is held by reference and
 * has to outlive the maker.
 */
#include "server/functions/tour_maker.h"

#include <algorithm>

#include "core/data/constants.h"
#include "core/progression/backend_keys.h"
#include "server/accounts/secrets.h"

namespace tarvo {

using namespace tarvocore;

TourMaker::TourMaker(const Call& call)
    : TourMaker(call, call.Caller.Text(DataScope::ReadOnly, CurrentRankPlayFabKey),
                call.Caller.Load<PlayerLoadout>(DataScope::ReadOnly, Constants::LOADOUT_PLAYFAB_KEY)) {}

TourMaker::TourMaker(const Call& call, const std::optional<std::string>& rank, PlayerLoadout loadout)
    : call(call),
      rankIndex(call.Title.Ranks().GetRankIndex(rank.value_or(""))),
      playerLoadout(std::move(loadout)) {}

int TourMaker::FreeSlots() const {
  return std::min<int>(std::ssize(RecipesOf(call.Title.Tours)), call.Title.TourSettings.NumActiveTours);
}

// Slots past the recipes draw any of them: with 3 recipes, slot 2 gets the third and slot 3 a
// random one. `slot` must not be negative.
TourInfo TourMaker::MakeForSlot(int slot, const std::vector<std::string>& shown) const {
  const std::vector<TourRecipe>& recipes = RecipesOf(call.Title.Tours);
  return Make(slot < std::ssize(recipes) ? recipes[slot] : call.Random.Pick(recipes), shown);
}

TourInfo TourMaker::MakeTimed(DateTime endTime, const std::vector<std::string>& shown) const {
  const TourInfo info = Make(call.Random.Pick(RecipesOf(call.Title.TimedTours)), shown);
  info.Tour->StartTime = call.Now;
  info.Tour->EndTime = endTime;
  return info;
}

const std::vector<TourRecipe>& TourMaker::RecipesOf(const std::vector<TourTier>& tiers) const {
  // The last listed tier that the rank reaches wins, so tiers have to be listed by rising rank.
  // With tiers from rank indexes 0, 3 and 6, index 4 gets the second. The first also serves a rank
  // below them all, and the list must not be empty.
  const TourTier* reached = &tiers.front();
  for (const TourTier& tier : tiers) {
    if (call.Title.Ranks().GetRankIndex(tier.FromRank) <= rankIndex) reached = &tier;
  }
  return reached->Tours;
}

std::string TourMaker::ShownOpponent(const TourInfo& info) {
  const TourStage* stage = info.Tour ? info.Tour->GetCurrentStage() : nullptr;
  return stage ? stage->CharacterID : "";
}

TourInfo TourMaker::Make(const TourRecipe& recipe, const std::vector<std::string>& shown) const {
  std::vector<const CharacterDatabaseElement*> cast;
  for (const CharacterDatabaseElement& character : call.Title.Characters().GetAllCharacters()) {
    if (character.Released && character.ID != playerLoadout.MainCharacterID) cast.push_back(&character);
  }
  // Stages index the cast modulo its size, so it must never be empty.
  if (cast.empty()) cast.push_back(&call.Title.Characters().GetAllCharacters().front());
  // Shuffled before the partition, which is stable and so keeps the random order within both
  // groups; stage 0 takes the front.
  call.Random.Shuffle(cast);
  // Two pins of one face would read as one tour.
  std::ranges::stable_partition(cast, [&](const CharacterDatabaseElement* character) {
    return !std::ranges::count(shown, character->ID);
  });

  const auto tour = std::make_shared<Tour>(Tour{.Id = NewId(),
                                                .CP = recipe.CP,
                                                .RewardTier = recipe.Color,
                                                .Rewards = WorldTourReward{.Rewards = {{recipe.Chest, 1}}},
                                                .Color = recipe.Color});
  for (int index = 0; index < recipe.Stages; ++index)
    tour->Stages.push_back(MakeStage(recipe, index, cast));
  return {.Tour = tour};
}

TourStage TourMaker::MakeStage(const TourRecipe& recipe, int index,
                               const std::vector<const CharacterDatabaseElement*>& cast) const {
  const CharacterDatabaseElement& main = *cast[index % cast.size()];
  const auto support = [&](int number) {
    // The second test keeps a support from wrapping round to the main opponent or to the other
    // support: a cast of 2 gives one support at most.
    return number <= recipe.Supports && number < std::ssize(cast) ? cast[(index + number) % cast.size()]->ID
                                                                  : "";
  };
  std::vector<std::string> skills = main.Skills;
  call.Random.Shuffle(skills);
  // Cutting the shuffled list draws distinct entries, provided that the character's own list has
  // no duplicates.
  skills.resize(Constants::NUM_SELECTABLE_SKILLS);
  std::vector<ArenaData> arenas = call.Title.Arenas;
  std::erase_if(arenas, [](const ArenaData& arena) { return !arena.Released; });
  // Bounded by the character's HP table, which needs at least one entry: with 30 entries, level 29
  // and offset 3 give 30.
  const int level = std::clamp<int>(playerLoadout.Level + recipe.LevelOffset, 1, std::ssize(main.HP));

  return {.CharacterID = main.ID,
          .SupportID1 = support(1),
          .SupportID2 = support(2),
          .SkillID1 = skills[0],
          .SkillID2 = skills[1],
          .ArenaID = call.Random.Pick(arenas).ID,
          .AiDifficulty = std::min(recipe.AiDifficulty + index, call.Title.Battle->Gameplay.MaxAIDifficulty),
          .CharLevel = level,
          .Support1Level = level,
          .Support2Level = level,
          .CounterMod = recipe.CounterMod,
          .HealthMod = recipe.HealthMod};
}

}  // namespace tarvo
