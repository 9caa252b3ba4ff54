#include "server/functions/standing.h"

#include <algorithm>
#include <string_view>
#include <utility>

#include "core/progression/backend_keys.h"
#include "server/title/season_changes.h"

namespace tarvo {

using namespace tarvocore;

namespace {

constexpr std::string_view LEDGER_KEY = "SeasonLedger";
constexpr int MAX_POINTS = 1'000'000;

/// Where a term lies in time: seasons in the order of their starts, which are their ids, and terms within
/// them. A season that cannot be read, as in a ledger that holds none yet, comes before every other.
std::pair<DateTime, int> PlaceOf(std::string_view season, int term) {
  return {DateTime::Parse(season).value_or(DateTime::MinValue()), term};
}

}  // namespace

Standing::Standing(const Player& player, const TitleData& title, DateTime now)
    : player(player),
      ladder(title.Ranks()),
      now(now),
      season(CurrentSeason(player.Storage(), title, now)),
      ledger(player.Load<Ledger>(DataScope::Internal, LEDGER_KEY)),
      storedRank(LoadRank(CurrentRankPlayFabKey)),
      rank(storedRank),
      highestRank(LoadRank(HighestRankPlayFabKey)) {
  const auto pointsInRank = player.Statistic(rank->Id);
  onLeaderboard = pointsInRank.has_value();
  points = rank->Min + pointsInRank.value_or(0);

  // Only a later season moves the points on: a process whose clock is behind, or stepped back, keeps the
  // player in the season that they have reached, and demotes nobody twice.
  seasonChanged = PlaceOf(ledger.Season, 0) < PlaceOf(season.CurrentSeason, 0);
  if (seasonChanged) ledger.Season = season.CurrentSeason;
  if (seasonChanged && rank->Demote) points = std::min(points, rank->Min);
}

void Standing::AddPoints(int change) {
  // The game follows a change only into a neighbouring rank.
  const PvpRank* beyond = rank->Next()->Next();
  const int most = beyond == rank->Next() ? MAX_POINTS : beyond->Min - 1;
  points = static_cast<int>(std::clamp<std::int64_t>(std::int64_t{points} + change, rank->Prev()->Min, most));
  rank = &RankAfterPoints(ladder, *rank, points, now);
  if (rank->index > highestRank->index) highestRank = rank;
  onLeaderboard = true;
}

void Standing::NoteRankedMatch() {
  if (!ledger.Terms.empty() && !HasEnded(ledger.Terms.back())) {
    // The term under way, or a later one that a process whose clock is ahead has entered: the match counts
    // there, so that no term comes back to be paid a second time.
    ledger.Terms.back().RankIndex = rank->index;
    ledger.Terms.back().Points = points;
  } else {
    ledger.Terms.push_back(
        {season.CurrentSeason, season.CurrentTerm, season.SeasonIndex, rank->index, points});
  }
  onLeaderboard = true;
  player.SetText(DataScope::ReadOnly, LastSeasonGameTimePlayFabKey, now.ToString());
}

std::optional<Standing::TermResult> Standing::TakeEndedTerm() {
  if (ledger.Terms.empty() || !HasEnded(ledger.Terms.front())) return std::nullopt;
  TermResult term = std::move(ledger.Terms.front());
  ledger.Terms.erase(ledger.Terms.begin());
  return term;
}

bool Standing::CompletedItsSeason(const TermResult& taken) const {
  return taken.Season != season.CurrentSeason &&
         std::ranges::count(ledger.Terms, taken.Season, &TermResult::Season) == 0;
}

SeasonPlayerData Standing::Unclaimed() const {
  SeasonPlayerData data;
  for (const TermResult& term : ledger.Terms) {
    // The game only knows this season and the last, so older chests are offered as the last one's. A later
    // season's, entered by a process whose clock is ahead, keeps its own id, for which the game offers
    // nothing.
    const bool isOlder = term.Season != season.CurrentSeason && HasEnded(term);
    data.Rewards.push_back({isOlder ? season.PreviousSeason : term.Season, term.Term});
  }
  return data;
}

void Standing::Save() {
  player.SetText(DataScope::ReadOnly, CurrentRankPlayFabKey, rank->Id, UserDataPermission::Public);
  player.SetText(DataScope::ReadOnly, HighestRankPlayFabKey, highestRank->Id, UserDataPermission::Public);
  player.Save(DataScope::ReadOnly, SeasonPlayerDataPlayFabKey, Unclaimed());
  player.Save(DataScope::Internal, LEDGER_KEY, ledger);
  if (!onLeaderboard) return;

  player.RemoveStatistic(std::exchange(storedRank, rank)->Id);
  player.SetStatistic(rank->Id, points - rank->Min);
  if (points > player.Statistic(HighestPointsPlayFabKey).value_or(0)) {
    player.SetStatistic(HighestPointsPlayFabKey, points);
  }
}

void Standing::SaveIfSeasonChanged() {
  if (seasonChanged) Save();
}

const PvpRank* Standing::LoadRank(std::string_view key) const {
  const PvpRank* stored = ladder.GetById(player.Text(DataScope::ReadOnly, key).value_or(""));
  return stored ? stored : ladder.GetByIndex(0);
}

bool Standing::HasEnded(const TermResult& term) const {
  return PlaceOf(term.Season, term.Term) < PlaceOf(season.CurrentSeason, season.CurrentTerm);
}

void Standing::TermResult::Describe(Fields& fields) {
  fields.Optional("Season", Season);
  fields.Optional("Term", Term);
  fields.Optional("SeasonIndex", SeasonIndex);
  fields.Optional("RankIndex", RankIndex);
  fields.Optional("Points", Points);
}

void Standing::Ledger::Describe(Fields& fields) {
  fields.Optional("Season", Season);
  fields.Optional("Terms", Terms);
}

}  // namespace tarvo
