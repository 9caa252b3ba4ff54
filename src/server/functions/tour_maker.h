#pragma once

#include "core/progression/world_tour.h"
#include "server/api/request.h"

namespace tarvo {

/// Draws new tours that suit the caller's rank and level, within one transaction.
class TourMaker {
 public:
  explicit TourMaker(const Call& call);
  /// For the caller's rank and loadout as they were read before.
  TourMaker(const Call& call, const std::optional<std::string>& rank, tarvocore::PlayerLoadout loadout);

  /// How many slots hold a tour without an unlock.
  int FreeSlots() const;
  /// A free slot always gets its own kind of tour, so that the map offers every difficulty. `shown` names
  /// the opponents that the map's other tours show: the new tour opens with another, where the cast allows.
  tarvocore::TourInfo MakeForSlot(int slot, const std::vector<std::string>& shown = {}) const;
  tarvocore::TourInfo MakeTimed(DateTime endTime, const std::vector<std::string>& shown = {}) const;
  /// The opponent that the map shows for a tour: the one of its current stage.
  static std::string ShownOpponent(const tarvocore::TourInfo& info);

 private:
  const std::vector<TourRecipe>& RecipesOf(const std::vector<TourTier>& tiers) const;
  tarvocore::TourInfo Make(const TourRecipe& recipe, const std::vector<std::string>& shown) const;
  tarvocore::TourStage MakeStage(const TourRecipe& recipe, int index,
                                 const std::vector<const tarvocore::CharacterDatabaseElement*>& cast) const;

  const Call& call;
  int rankIndex;
  tarvocore::PlayerLoadout playerLoadout;
};

}  // namespace tarvo
