#include "core/progression/title_records.h"

#include <algorithm>

#include "core/data/pvp_rank.h"

namespace tarvocore {

std::string ArenaData::DefaultArenaId(const RankLadder& ladder) {
  const PvpRank* first = ladder.GetByIndex(0);
  return first ? first->Arena : "";
}

const ArenaData* ArenaData::GetById(const std::vector<ArenaData>& arenas, std::string_view id) {
  const auto found = std::ranges::find(arenas, id, &ArenaData::ID);
  return found == arenas.end() ? nullptr : &*found;
}

std::string ArenaData::GetClosestValidArena(const std::vector<ArenaData>& arenas, const RankLadder& ladder,
                                            std::string_view id, const PvpRank* highestRank) {
  const ArenaData* arena = GetById(arenas, id);
  if (!arena || !highestRank) return DefaultArenaId(ladder);
  return arena->IsArenaUnlockedAtRank(ladder, highestRank) ? arena->ID : highestRank->Arena;
}

bool ArenaData::IsArenaUnlockedAtRank(const RankLadder& ladder, const PvpRank* rank) const {
  return ladder.GetRankIndex(rank) >= ladder.GetRankIndex(ladder.GetFirstRankWithArena(ID));
}

std::string LeaderboardKeys::GetKeyByStream(std::string_view stream) const {
  if (stream == "active") return ActiveLeaderboardKey;
  if (stream == "lkg") return LKGLeaderboardKey;
  if (stream == "release") return ReleaseLeaderboardKey;
  if (stream == "retail") return RetailLeaderboardKey;
  return "";
}

}  // namespace tarvocore
