/*
 * Reads ranks and links them into a ladder that answers look-ups by position, id, arena or points.
 * The RankLadder constructor gives each rank its index, its demotion limit and a pointer back to
 * the ladder, which Prev and Next depend on. The pointers handed out lead into the ladder's own
 * vector, so they must not outlive it.
 */
#include "core/data/pvp_rank.h"

#include <algorithm>

#include "base/fields.h"

namespace tarvocore {

void PvpRank::Describe(tarvo::Fields& fields) {
  fields.Required("Id", Id);
  fields.Optional("Name", Name);
  fields.Optional("ShortName", ShortName);
  fields.Optional("Icon", Icon);
  fields.Optional("ShadowColor", ShadowColor);
  fields.Optional("TitleBar", TitleBar);
  fields.Optional("SuperUltra", SuperUltra);
  fields.Optional("VFXNames", VFXNames);
  fields.Optional("Arena", Arena);
  fields.Optional("Min", Min);
  fields.Optional("WinK", WinK);
  fields.Optional("LoseK", LoseK);
  fields.Optional("UnlockTime", UnlockTime);
  fields.Optional("Demote", Demote);
}

const PvpRank* PvpRank::Prev() const {
  // For the lowest rank this asks for index -1, which GetByIndex clamps to 0. The rank must belong
  // to a ladder, since the pointer is null until then.
  return ladder->GetByIndex(index - 1);
}

const PvpRank* PvpRank::Next() const {
  return ladder->GetByIndex(index + 1);
}

RankLadder::RankLadder(std::vector<PvpRank> lowestFirst, int demotionRankPoints)
    : ranks(std::move(lowestFirst)) {
  int index = 0;
  for (PvpRank& rank : ranks) {
    rank.index = index++;
    rank.ladder = this;
    // With a Min of 1000 and an allowance of 50, the rank is kept down to 950 points.
    rank.demotionPoints = rank.Min - demotionRankPoints;
  }
}

const PvpRank* RankLadder::GetByIndex(int index) const {
  // The empty test comes first because MaxRankIndex() would be -1, and std::clamp needs a lower
  // bound no greater than the upper.
  return ranks.empty() ? nullptr : &ranks[std::clamp(index, 0, MaxRankIndex())];
}

const PvpRank* RankLadder::GetById(std::string_view id) const {
  return FindFirst(&PvpRank::Id, id);
}

int RankLadder::GetRankIndex(std::string_view id) const {
  return GetRankIndex(GetById(id));
}

int RankLadder::GetRankIndex(const PvpRank* rank) const {
  return rank && rank->ladder == this ? rank->index : -1;
}

const PvpRank* RankLadder::GetFromPoints(int points, tarvo::DateTime serverNow) const {
  int reached = 0;
  // With Min values 0, 100, 200 and 300, 250 points stop at index 2. A locked rank ends the climb
  // even if later ones are unlocked. The lowest rank is never tested, so it is the answer for too
  // few points.
  for (; reached < MaxRankIndex(); ++reached) {
    const PvpRank& next = ranks[reached + 1];
    if (points < next.Min || !next.IsUnlocked(serverNow)) break;
  }
  return GetByIndex(reached);
}

std::string RankLadder::GetArenaForRank(int index) const {
  const PvpRank* rank = GetByIndex(index);
  return rank ? rank->Arena : "";
}

const PvpRank* RankLadder::GetFirstRankWithArena(std::string_view arenaId) const {
  return FindFirst(&PvpRank::Arena, arenaId);
}

const PvpRank* RankLadder::FindFirst(std::string PvpRank::*field, std::string_view value) const {
  const auto found = std::ranges::find(ranks, value, field);
  return found == ranks.end() ? nullptr : &*found;
}

}  // namespace tarvocore
