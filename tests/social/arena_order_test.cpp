/*
 * Checks the order in which the arena screen lays out its arenas. Each case builds a ladder and a
 * list of arena records from plain names, passes both to ArrangeArenas and compares the resulting
 * ids, order included.
 */
#include <gmock/gmock.h>

#include "core/data/pvp_rank.h"
#include "game/social/arenas/arena_select_screen.h"

namespace tarvo {
namespace {

using tarvocore::ArenaData;
using tarvocore::PvpRank;
using tarvocore::RankLadder;

/// The arenas of ranks, lowest first, and the arenas of "ArenaData" in their order, to the ids shown.
struct Case {
  const char* name;
  std::vector<std::string> rankArenas;
  std::vector<std::string> arenas;
  std::vector<std::string> shown;
};

TEST(ArenaOrder, FollowsTheLadderAndPutsArenasThatNoRankNamesLastTheFirstOfThemLast) {
  // In the third case the ranks name pier, pier and market. Pier takes place 0, its repeat leaves
  // place 1 free and market takes place 2, so garden, which no rank names, lands in place 1. In
  // the second case roof and garden are left for places 2 and 3, and garden, the first of them in
  // the records, goes last.
  const Case cases[] = {
      {"in the order in which ranks open them, a later rank's repeat aside",
       {"pier", "market", "pier", "quarry"},
       {"quarry", "pier", "market"},
       {"pier", "market", "quarry"}},
      {"arenas that no rank names take the last free places as they come",
       {"pier", "market"},
       {"garden", "pier", "roof", "market"},
       {"pier", "market", "roof", "garden"}},
      {"a place that no first rank takes goes to an arena that no rank names",
       {"pier", "pier", "market"},
       {"pier", "market", "garden"},
       {"pier", "garden", "market"}},
      {"ranks far apart still show every arena, in the ladder's order",
       {"pier", "pier", "pier", "market", "pier", "quarry"},
       {"quarry", "market", "pier"},
       {"pier", "market", "quarry"}},
      {"no ranks at all", {}, {"pier", "market", "quarry"}, {"quarry", "market", "pier"}},
  };
  for (const auto& [name, rankArenas, arenas, shown] : cases) {
    SCOPED_TRACE(name);
    std::vector<PvpRank> ranks;
    for (const std::string& arena : rankArenas) {
      PvpRank& rank = ranks.emplace_back();
      rank.Id = "rank_" + std::to_string(ranks.size());
      rank.Arena = arena;
    }
    const RankLadder ladder(std::move(ranks), 0);
    std::vector<ArenaData> records;
    for (const std::string& id : arenas)
      records.push_back({.ID = id, .Name = id, .Released = true});

    std::vector<std::string> ids;
    for (const ArenaData& arena : ArenaSelectScreen::ArrangeArenas(records, ladder))
      ids.push_back(arena.ID);
    EXPECT_THAT(ids, testing::ElementsAreArray(shown));
  }
}

}  // namespace
}  // namespace tarvo
