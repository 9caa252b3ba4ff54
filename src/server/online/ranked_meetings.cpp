#include "server/online/ranked_meetings.h"

#include <algorithm>
#include <cstdint>

#include "server/online/battle_registry.h"

namespace tarvo {

RankedMeetings::Pair RankedMeetings::Of(const std::string& one, const std::string& other) {
  return one < other ? Pair{one, other} : Pair{other, one};
}

int RankedMeetings::Note(Sql& sql, const std::string& one, const std::string& other, DateTime now) {
  const auto [first, second] = Of(one, other);
  const auto earlier = sql.Row(
      "SELECT COUNT(*), MAX(finished) FROM ranked_meetings "
      "WHERE first_id = ? AND second_id = ? AND finished > ?",
      {first, second, Milliseconds(now - FromSeconds(COUNTED_SECONDS))});
  // Each result is a row of its own, after the two players' latest: the same two may play on several devices
  // at once, and matches that they end together would otherwise count as one.
  const std::int64_t finished = std::max(Milliseconds(now), earlier->Int64(1) + 1);
  sql.Run(
      "INSERT INTO ranked_meetings (first_id, second_id, finished) VALUES (?, ?, ?) ON CONFLICT DO NOTHING",
      {first, second, finished});
  return static_cast<int>(earlier->Int64(0));
}

std::set<RankedMeetings::Pair> RankedMeetings::OfSearchers(Sql& sql, DateTime since) {
  // Each pair is found through its first player; only pairs whose players both search matter.
  const auto rows = sql.Rows(
      "SELECT DISTINCT m.first_id, m.second_id FROM match_searches s "
      "JOIN ranked_meetings m ON m.first_id = s.account_id WHERE s.room_ticket = 0 AND m.finished > ? "
      "ORDER BY m.first_id, m.second_id",
      {Milliseconds(since)});
  std::set<Pair> pairs;
  for (const SqlRow& row : rows) {
    pairs.emplace(row.Text(0), row.Text(1));
  }
  return pairs;
}

void RankedMeetings::Forget(Sql& sql, DateTime before) {
  sql.Run("DELETE FROM ranked_meetings WHERE finished < ?", {Milliseconds(before)});
}

}  // namespace tarvo
