// Leaderboards. No query here reads more rows as the number of players grows.

#include "server/api/operations.h"

namespace tarvo::operations {
namespace {

using tarvocore::LeaderboardEntry;

constexpr int MAX_START_POSITION = 1000;
constexpr int DEFAULT_ENTRIES = 10;
constexpr int MAX_ENTRIES = 200;

/// The part of a leaderboard that a request asks for.
struct Window {
  explicit Window(const Arguments& args)
      : Statistic(args.Text("StatisticName")),
        Start(args.Has("StartPosition") ? args.Between("StartPosition", 0, MAX_START_POSITION) : 0),
        Count(args.Has("MaxResultsCount") ? args.Between("MaxResultsCount", 1, MAX_ENTRIES)
                                          : DEFAULT_ENTRIES) {}

  std::string Statistic;
  int Start;
  int Count;
};

Json Answer(const std::vector<LeaderboardEntry>& entries) {
  return Json::Object({{"Leaderboard", ToJson(entries)}});
}

/// Each row holds id, display name and value.
Json Answer(const std::vector<SqlRow>& rows, int position) {
  std::vector<LeaderboardEntry> entries;
  for (const SqlRow& row : rows)
    entries.push_back({row.Text(0), row.Text(1), row.Int(2), position++});
  return Answer(entries);
}

}  // namespace

Json GetLeaderboard(Call& call) {
  const Window window(call.Args);
  return Answer(
      call.Db.Rows("SELECT id, display_name, value FROM statistics JOIN accounts ON id = account_id "
                   "WHERE name = ? ORDER BY value DESC, account_id LIMIT ? OFFSET ?",
                   {window.Statistic, window.Count, window.Start}),
      window.Start);
}

Json GetFriendLeaderboard(Call& call) {
  const Window window(call.Args);
  const std::string& id = call.Caller.Id();
  // CROSS JOIN fixes the order: from the few friends to their statistics, not from everyone's statistics.
  return Answer(
      call.Db.Rows("SELECT id, display_name, value "
                   "FROM (SELECT friend_id FROM friends WHERE account_id = ? UNION SELECT ?) AS circle "
                   "CROSS JOIN statistics CROSS JOIN accounts "
                   "WHERE account_id = friend_id AND id = friend_id AND name = ? "
                   "ORDER BY value DESC, id LIMIT ? OFFSET ?",
                   {id, id, window.Statistic, window.Count, window.Start}),
      window.Start);
}

Json GetLeaderboardAroundPlayer(Call& call) {
  const std::string statistic = call.Args.Text("StatisticName");
  std::vector<LeaderboardEntry> entries;
  if (const auto value = call.Caller.Statistic(statistic)) {
    const auto ahead = call.Db.Row("SELECT SUM(players) FROM statistic_counts WHERE name = ? AND value > ?",
                                   {statistic, *value});
    entries.push_back({call.Caller.Id(), call.Caller.DisplayName(), *value, ahead->Int(0)});
  }
  return Answer(entries);
}

}  // namespace tarvo::operations
