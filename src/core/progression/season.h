#pragma once

// Ranked play: seasons, their equal terms, and how points move a player along the ladder.

#include "base/date_time.h"
#include "core/progression/backend_api.h"
#include "core/progression/reward.h"

namespace tarvocore {

class PvpRank;
class RankLadder;

struct Cadence {
  int months = 0;
  int days = 0;

  /// The moment so many of these periods after `start`. A day that the month lacks becomes its last.
  tarvo::DateTime After(tarvo::DateTime start, int periods) const;

  void Describe(tarvo::Fields& fields);
};

/// The title data "CurrentSeasonData".
struct CurrentSeasonTitleData {
  std::string PreviousSeason;
  /// A season's id is its start date.
  std::string CurrentSeason;
  std::string EndTime;
  /// From 0.
  int CurrentTerm = 0;
  int MaxTerms = 0;
  int SeasonIndex = 0;
  Cadence ExpectedCadence;

  /// A month from now when `EndTime` is no date.
  tarvo::DateTime GetSeasonEndTime(tarvo::DateTime now) const;
  /// When `term` ends; nothing unless the record holds two dates and at least one term.
  std::optional<tarvo::DateTime> GetTermEndTime(int term) const;

  void Describe(tarvo::Fields& fields);
};

/// An entry of the title data "SeasonData".
struct Season {
  std::string Id;
  std::string Name;
  /// Chest ids, by term and then by rank. The last entry of a list also serves all later ones.
  std::vector<std::vector<std::string>> GachaId;

  void Describe(tarvo::Fields& fields);
};

struct SeasonInfo {
  std::string Season;
  int Term = 0;

  void Describe(tarvo::Fields& fields);
};

/// The terms whose chests a player has yet to collect, oldest first.
struct SeasonPlayerData {
  std::vector<SeasonInfo> Rewards;

  /// Whether the first of them has ended.
  bool HasRewards(const CurrentSeasonTitleData& current) const;

  void Describe(tarvo::Fields& fields);
};

/// The result of "getSeasonEndResult2". With nothing to collect, all but the first member keep their
/// defaults.
struct SeasonEndResult {
  std::optional<SeasonPlayerData> NewSeasonData;
  int Points = 0;
  int RankIndex = -1;
  bool SeasonComplete = false;
  std::optional<std::vector<Reward>> ObtainedRewards;

  void Describe(tarvo::Fields& fields);
};

/// The first statistic of that name, or 0.
int GetStatistic(const std::vector<StatisticValue>& statistics, std::string_view name);

/// A player's rank points: the rank's minimum plus the statistic named after it.
int GetUsersPoints(const std::vector<StatisticValue>& statistics, const PvpRank& rank);

/// The rank of a player of rank `current` who now has `points`. It moves only when the points lie in a
/// neighbouring rank, and down only below the demotion line.
const PvpRank& RankAfterPoints(const RankLadder& ladder, const PvpRank& current, int points,
                               tarvo::DateTime now);

}  // namespace tarvocore
