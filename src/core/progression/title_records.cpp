/*
 * Picks the arena a player may use and the leaderboard key for a build stream, and names the keys
 * of the title-data records. Arena choice joins two sources: the arena list says which ids exist,
 * while the rank ladder says from which rank each one is open.
 */
#include "core/progression/title_records.h"

#include <algorithm>

#include "core/data/pvp_rank.h"

namespace tarvocore {

std::string ArenaData::DefaultArenaId(const RankLadder& ladder) {
  const PvpRank* first = ladder.GetByIndex(0);
  return first ? first->Arena : "";
}

// The result points into `arenas`, so it is valid only while that vector lives and stays
// unchanged.
const ArenaData* ArenaData::GetById(const std::vector<ArenaData>& arenas, std::string_view id) {
  const auto found = std::ranges::find(arenas, id, &ArenaData::ID);
  return found == arenas.end() ? nullptr : &*found;
}

std::string ArenaData::GetClosestValidArena(const std::vector<ArenaData>& arenas, const RankLadder& ladder,
                                            std::string_view id, const PvpRank* highestRank) {
  const ArenaData* arena = GetById(arenas, id);
  if (!arena || !highestRank) return DefaultArenaId(ladder);
  // Both fallbacks differ: a known but locked arena gives way to the one of the player's highest
  // rank, while an unknown id has already led to the first rank's arena.
  return arena->IsArenaUnlockedAtRank(ladder, highestRank) ? arena->ID : highestRank->Arena;
}

// An arena first named by the rank at index 3 is open from index 3 upwards. That one without a
// rank is open too rests on GetRankIndex placing a missing rank no higher than a real one.
bool ArenaData::IsArenaUnlockedAtRank(const RankLadder& ladder, const PvpRank* rank) const {
  return ladder.GetRankIndex(rank) >= ladder.GetRankIndex(ladder.GetFirstRankWithArena(ID));
}

// Stream names must match exactly, including lower case.
std::string LeaderboardKeys::GetKeyByStream(std::string_view stream) const {
  if (stream == "active") return ActiveLeaderboardKey;
  if (stream == "lkg") return LKGLeaderboardKey;
  if (stream == "release") return ReleaseLeaderboardKey;
  if (stream == "retail") return RetailLeaderboardKey;
  return "";
}

void GameEvent::Describe(tarvo::Fields& fields) {
  fields.Required("Id", Id);
  fields.Optional("TypeOfEvent", TypeOfEvent);
  fields.Optional("Data", Data);
  fields.Optional("IntroText", IntroText);
  fields.Optional("StartTime", StartTime);
  fields.Optional("EndTime", EndTime);
}

void PromoEvent::Describe(tarvo::Fields& fields) {
  fields.Required("Id", Id);
  fields.Optional("Prefab", Prefab);
  fields.Optional("IconBundleName", IconBundleName);
  fields.Optional("IconBundleID", IconBundleID);
  fields.Optional("Name", Name);
  fields.Optional("Label1", Label1);
  fields.Optional("Label2", Label2);
  fields.Optional("Link", Link);
}

void ArenaData::Describe(tarvo::Fields& fields) {
  fields.Required("ID", ID);
  fields.Optional("Name", Name);
  fields.Optional("Released", Released);
}

void UpdateInfo::Describe(tarvo::Fields& fields) {
  fields.Required("ID", ID);
  fields.Optional("Header", Header);
  fields.Optional("Text", Text);
}

void LeaderboardKeys::Describe(tarvo::Fields& fields) {
  fields.Optional("ActiveLeaderboardKey", ActiveLeaderboardKey);
  fields.Optional("LKGLeaderboardKey", LKGLeaderboardKey);
  fields.Optional("ReleaseLeaderboardKey", ReleaseLeaderboardKey);
  fields.Optional("RetailLeaderboardKey", RetailLeaderboardKey);
}

}  // namespace tarvocore
