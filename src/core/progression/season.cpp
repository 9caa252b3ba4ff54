/*
 * Works out when seasons and their terms end, whether a player has chests to collect, and how
 * points change a rank. Dates come from the title data as text and are parsed on each call, and
 * the current time is passed in, so nothing here reads a clock or keeps state.
 */
#include "core/progression/season.h"

#include <algorithm>

#include "core/data/pvp_rank.h"

namespace tarvocore {

using tarvo::DateTime;

DateTime Cadence::After(DateTime start, int periods) const {
  namespace chrono = std::chrono;
  DateTime::Parts parts = start.ToParts();
  // All months are added to the start at once, so a short month on the way costs no days: from 31
  // January, one monthly period gives 28 or 29 February, but two give 31 March.
  const auto month = chrono::year(parts.Year) / parts.Month + chrono::months(months * periods);
  parts.Year = static_cast<int>(month.year());
  parts.Month = static_cast<int>(static_cast<unsigned>(month.month()));
  parts.Day = std::min(parts.Day, static_cast<int>(static_cast<unsigned>((month / chrono::last).day())));
  return DateTime::FromParts(parts) + chrono::days(days * periods);
}

// The fallback moves along with `now`, so it is never reached.
DateTime CurrentSeasonTitleData::GetSeasonEndTime(DateTime now) const {
  return DateTime::Parse(EndTime).value_or(Cadence{.months = 1}.After(now, 1));
}

std::optional<DateTime> CurrentSeasonTitleData::GetTermEndTime(int term) const {
  const auto start = DateTime::Parse(CurrentSeason);
  const auto end = DateTime::Parse(EndTime);
  if (!start || !end || MaxTerms < 1) return std::nullopt;
  // Multiplying before dividing makes the last term end exactly with the season. In 30 days with 3
  // terms, term 0 ends after 10 days and term 2 after 30.
  return *start + (*end - *start) * (term + 1) / MaxTerms;
}

// Looking at the first entry is enough because the list runs from oldest to newest. A term of the
// running season counts only once CurrentTerm has passed it.
bool SeasonPlayerData::HasRewards(const CurrentSeasonTitleData& current) const {
  if (Rewards.empty()) return false;
  const SeasonInfo& first = Rewards.front();
  return first.Season == current.PreviousSeason ||
         (first.Season == current.CurrentSeason && first.Term < current.CurrentTerm);
}

int GetStatistic(const std::vector<StatisticValue>& statistics, std::string_view name) {
  const auto found = std::ranges::find(statistics, name, &StatisticValue::StatisticName);
  return found == statistics.end() ? 0 : found->Value;
}

int GetUsersPoints(const std::vector<StatisticValue>& statistics, const PvpRank& rank) {
  return rank.Min + GetStatistic(statistics, rank.Id);
}

// The ladder must have a rank for `points`. If `current` starts at 300 and its demotion line is
// 280, a player with 290 stays and one with 279 drops. Points two or more ranks away change
// nothing.
const PvpRank& RankAfterPoints(const RankLadder& ladder, const PvpRank& current, int points, DateTime now) {
  const PvpRank& reached = *ladder.GetFromPoints(points, now);
  const bool promoted = reached.index == current.index + 1;
  const bool demoted = reached.index == current.index - 1 && points < current.DemotionPoints();
  return promoted || demoted ? reached : current;
}

void Cadence::Describe(tarvo::Fields& fields) {
  fields.Optional("months", months);
  fields.Optional("days", days);
}

void CurrentSeasonTitleData::Describe(tarvo::Fields& fields) {
  fields.Optional("PreviousSeason", PreviousSeason);
  fields.Optional("CurrentSeason", CurrentSeason);
  fields.Optional("EndTime", EndTime);
  fields.Optional("CurrentTerm", CurrentTerm);
  fields.Optional("MaxTerms", MaxTerms);
  fields.Optional("SeasonIndex", SeasonIndex);
  fields.Optional("ExpectedCadence", ExpectedCadence);
}

void Season::Describe(tarvo::Fields& fields) {
  fields.Required("Id", Id);
  fields.Optional("Name", Name);
  fields.Optional("GachaId", GachaId);
}

void SeasonInfo::Describe(tarvo::Fields& fields) {
  fields.Optional("Season", Season);
  fields.Optional("Term", Term);
}

void SeasonPlayerData::Describe(tarvo::Fields& fields) {
  fields.Optional("Rewards", Rewards);
}

void SeasonEndResult::Describe(tarvo::Fields& fields) {
  fields.Optional("NewSeasonData", NewSeasonData);
  fields.Optional("Points", Points);
  fields.Optional("RankIndex", RankIndex);
  fields.Optional("SeasonComplete", SeasonComplete);
  fields.Optional("ObtainedRewards", ObtainedRewards);
}

}  // namespace tarvocore
