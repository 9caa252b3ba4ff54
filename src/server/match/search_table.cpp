/*
 * Keeps the searches and the heartbeats of match servers in two tables. A search enters with a
 * `room_ticket` of 0, gets its destination through Pair, and leaves when its match server calls
 * TakePaired, or sooner when it is removed, withdrawn or forgotten. Unpaired and HasWork join each
 * search to its server's heartbeat, so a match server must have called Beat before its unpaired
 * searches count.
 */
#include "server/match/search_table.h"

#include "server/online/battle_registry.h"

namespace tarvo {
namespace {

/// A match server with players searching says at least every two seconds that it lives.
constexpr double SILENCE_SECONDS = 10;

// The oldest heartbeat time that still matters: at 100,000 ms it gives 90,000. Live means later
// than this and forgotten means earlier, so a heartbeat of exactly 90,000 is passed over but not
// yet deleted.
std::int64_t SilenceStart(DateTime now) {
  return Milliseconds(now - FromSeconds(SILENCE_SECONDS));
}

// The way back from Milliseconds, except that the fraction of a millisecond cut off there stays
// lost.
DateTime FromMilliseconds(std::int64_t milliseconds) {
  return DateTime::FromTicks(
      std::chrono::duration_cast<TimeSpan>(std::chrono::milliseconds(milliseconds)).count());
}

}  // namespace

void SearchTable::Beat(Sql& sql, const std::string& matchServer, DateTime now) {
  sql.Run(
      "INSERT INTO match_servers (id, heartbeat) VALUES (?, ?) "
      "ON CONFLICT (id) DO UPDATE SET heartbeat = excluded.heartbeat",
      {matchServer, Milliseconds(now)});
}

// A search whose id is already in the table is left as it stands, so one that has been paired
// keeps its destination.
void SearchTable::Add(Sql& sql, const Search& search) {
  // A round that failed enters its searches again in the next, and its commit may have been made all the
  // same.
  sql.Run(
      "INSERT INTO match_searches (id, match_server, account_id, points, started, room_ticket, address, "
      "port) "
      "VALUES (?, ?, ?, ?, ?, 0, '', 0) ON CONFLICT (id) DO NOTHING",
      {search.Id, search.MatchServer, search.PlayerId, search.Points, Milliseconds(search.Start)});
}

void SearchTable::Remove(Sql& sql, const std::string& searchId) {
  sql.Run("DELETE FROM match_searches WHERE id = ?", {searchId});
}

void SearchTable::Withdraw(Sql& sql, const std::string& matchServer) {
  sql.Run("DELETE FROM match_searches WHERE match_server = ?", {matchServer});
  sql.Run("DELETE FROM match_servers WHERE id = ?", {matchServer});
}

// The oldest start comes first, as PairSeekers expects its seekers, and the id settles equal
// starts so that the order is the same each time.
std::vector<SearchTable::Search> SearchTable::Unpaired(Sql& sql, DateTime now) {
  std::vector<Search> searches;
  const auto rows = sql.Rows(
      "SELECT s.id, s.match_server, s.account_id, s.points, s.started FROM match_searches s "
      "JOIN match_servers m ON m.id = s.match_server WHERE s.room_ticket = 0 AND m.heartbeat > ? "
      "ORDER BY s.started, s.id",
      {SilenceStart(now)});
  for (const SqlRow& row : rows) {
    searches.push_back({.Id = row.Text(0),
                        .MatchServer = row.Text(1),
                        .PlayerId = row.Text(2),
                        .Points = row.Int(3),
                        .Start = FromMilliseconds(row.Int64(4))});
  }
  return searches;
}

// Unpaired searches count across all live match servers, since they can be paired with each other,
// but paired ones only for this server, which alone takes them out. A COUNT always yields a row,
// so both results are read without a check.
bool SearchTable::HasWork(Sql& sql, const std::string& matchServer, DateTime now) {
  const auto unpaired = sql.Row(
      "SELECT COUNT(*) FROM match_searches s JOIN match_servers m ON m.id = s.match_server "
      "WHERE s.room_ticket = 0 AND m.heartbeat > ?",
      {SilenceStart(now)});
  const auto paired = sql.Row(
      "SELECT COUNT(*) FROM match_searches WHERE match_server = ? AND room_ticket <> 0", {matchServer});
  return unpaired->Int64(0) >= 2 || paired->Int64(0) > 0;
}

// The condition on `room_ticket` makes the first call win: a second one changes no row and returns
// false. The ticket must not be 0, or the search would still count as unpaired.
bool SearchTable::Pair(Sql& sql, const std::string& searchId, const Destination& destination) {
  return sql.Run(
             "UPDATE match_searches SET room_ticket = ?, address = ?, port = ? WHERE id = ? AND room_ticket "
             "= 0",
             {destination.RoomTicket, destination.Address, destination.Port, searchId}) == 1;
}

std::vector<SearchTable::Destination> SearchTable::TakePaired(Sql& sql, const std::string& matchServer) {
  std::vector<Destination> destinations;
  const auto rows = sql.Rows(
      "SELECT id, room_ticket, address, port FROM match_searches WHERE match_server = ? AND room_ticket <> 0 "
      "ORDER BY id",
      {matchServer});
  for (const SqlRow& row : rows) {
    destinations.push_back(
        {.SearchId = row.Text(0), .RoomTicket = row.Int(1), .Address = row.Text(2), .Port = row.Int(3)});
  }
  // Same condition as the SELECT, and it relies on the caller's transaction: a search paired
  // between the two statements would be deleted without being returned.
  sql.Run("DELETE FROM match_searches WHERE match_server = ? AND room_ticket <> 0", {matchServer});
  return destinations;
}

// The searches go first, because they are found through the rows of their silent servers. Were
// those rows deleted first, the searches would stay behind.
void SearchTable::ForgetTheSilent(Sql& sql, DateTime now) {
  sql.Run(
      "DELETE FROM match_searches WHERE match_server IN (SELECT id FROM match_servers WHERE heartbeat < ?)",
      {SilenceStart(now)});
  sql.Run("DELETE FROM match_servers WHERE heartbeat < ?", {SilenceStart(now)});
}

}  // namespace tarvo
