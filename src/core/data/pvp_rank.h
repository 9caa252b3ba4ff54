#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "base/date_time.h"

namespace tarvo {
class Fields;
}

namespace tarvocore {

class RankLadder;

/// One entry of the title data "PvpRanks2": a rung of the RankLadder that owns it.
class PvpRank {
 public:
  std::string Id;
  std::string Name;       ///< Text key.
  std::string ShortName;  ///< Text key.
  std::string Icon;       ///< Below "Icons/Ranks/".
  std::string ShadowColor;
  std::string TitleBar;
  std::string SuperUltra;  ///< An extra emblem, or empty.
  std::vector<std::string> VFXNames;
  std::string Arena;
  int Min = 0;    ///< The rank points that reach it.
  int WinK = 0;   ///< The weight of a win in rank points.
  int LoseK = 0;  ///< The weight of a loss.
  tarvo::DateTime UnlockTime;
  bool Demote = false;  ///< Whether the end of a season resets the points.
  int index = 0;        ///< Position in the ladder, 0 for the lowest.

  void Describe(tarvo::Fields& fields);

  /// The neighbouring ranks; at either end of the ladder, the rank itself.
  const PvpRank* Prev() const;
  const PvpRank* Next() const;

  /// Below this total a player of this rank drops to the previous one.
  int DemotionPoints() const { return demotionPoints; }

  bool IsUnlocked(tarvo::DateTime serverNow) const { return UnlockTime <= serverNow; }

 private:
  friend class RankLadder;

  const RankLadder* ladder = nullptr;
  int demotionPoints = 0;
};

/// The ranks of online play, lowest first. Look-ups answer null, or -1, for what the ladder does not hold.
class RankLadder {
 public:
  RankLadder(std::vector<PvpRank> lowestFirst, int demotionRankPoints);
  RankLadder(const RankLadder&) = delete;
  RankLadder& operator=(const RankLadder&) = delete;

  const std::vector<PvpRank>& All() const { return ranks; }
  int MaxRankIndex() const { return static_cast<int>(ranks.size()) - 1; }

  /// An index beyond either end gives the rank at that end.
  const PvpRank* GetByIndex(int index) const;
  const PvpRank* GetById(std::string_view id) const;
  int GetRankIndex(std::string_view id) const;
  /// A rank of another ladder has no index here, whatever its id.
  int GetRankIndex(const PvpRank* rank) const;

  /// The highest rank that the points reach without passing a rank that is still locked.
  const PvpRank* GetFromPoints(int points, tarvo::DateTime serverNow) const;

  std::string GetArenaForRank(int index) const;
  const PvpRank* GetFirstRankWithArena(std::string_view arenaId) const;

 private:
  const PvpRank* FindFirst(std::string PvpRank::*field, std::string_view value) const;

  std::vector<PvpRank> ranks;
};

}  // namespace tarvocore
