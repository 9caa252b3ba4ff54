/*
 * Tracks battle servers by heartbeat and shares out their rooms through promises kept in the
 * database. A server's load is the rooms it last reported plus its unexpired promises, and both
 * ways of choosing a server go by that sum. Choosing reserves nothing: the room is held only once
 * Promise has written its row. FindPromise then checks a ticket without using it up, and
 * SeatPromise turns the promise into an open room.
 */
#include "server/online/battle_registry.h"

#include <cstring>
#include <vector>

#include "base/encoding.h"

namespace tarvo {
namespace {

std::int64_t SilenceStart(DateTime now) {
  return Milliseconds(now - FromSeconds(BattleRegistry::SILENCE_SECONDS));
}

struct Candidate {
  BattleRegistry::Entry entry;
  /// Rooms open or promised.
  std::int64_t load = 0;
};

/// The live servers, longest running first.
std::vector<Candidate> LiveServers(Sql& sql, DateTime now) {
  std::vector<Candidate> servers;
  const auto rows = sql.Rows(
      "SELECT b.id, b.address, b.port, b.rooms, b.capacity, "
      "(SELECT COUNT(*) FROM room_promises p WHERE p.battle_server = b.id AND p.expires > ?) "
      "FROM battle_servers b WHERE b.heartbeat > ? ORDER BY b.started, b.id",
      {Milliseconds(now), SilenceStart(now)});
  for (const SqlRow& row : rows) {
    servers.push_back({.entry = {.Id = row.Text(0),
                                 .Address = row.Text(1),
                                 .Port = row.Int(2),
                                 .Rooms = row.Int(3),
                                 .Capacity = row.Int(4)},
                       .load = row.Int(3) + row.Int64(5)});
  }
  return servers;
}

bool HasRoom(const Candidate& server) {
  return server.load < server.entry.Capacity;
}

}  // namespace

// Cuts off any fraction of a millisecond, so two moments within the same millisecond are stored as
// equal.
std::int64_t Milliseconds(DateTime moment) {
  return std::chrono::duration_cast<std::chrono::milliseconds>(TimeSpan(moment.Ticks())).count();
}

// `started` is missing from the update on purpose: it keeps the time of the first beat, which
// orders the servers by age. The reported room count replaces the stored one, including what
// SeatPromise has added to it.
void BattleRegistry::Beat(Sql& sql, const Entry& entry, DateTime now) {
  sql.Run(
      "INSERT INTO battle_servers (id, address, port, rooms, capacity, started, heartbeat) "
      "VALUES (?, ?, ?, ?, ?, ?, ?) ON CONFLICT (id) DO UPDATE SET address = excluded.address, "
      "port = excluded.port, rooms = excluded.rooms, capacity = excluded.capacity, "
      "heartbeat = excluded.heartbeat",
      {entry.Id, entry.Address, entry.Port, entry.Rooms, entry.Capacity, Milliseconds(now),
       Milliseconds(now)});
}

void BattleRegistry::Withdraw(Sql& sql, const std::string& id) {
  sql.Run("DELETE FROM room_promises WHERE battle_server = ?", {id});
  sql.Run("DELETE FROM battle_servers WHERE id = ?", {id});
}

std::optional<BattleRegistry::Entry> BattleRegistry::ChooseForPair(Sql& sql, DateTime now) {
  std::optional<Candidate> best;
  for (Candidate& server : LiveServers(sql, now)) {
    const auto freeRooms = [](const Candidate& candidate) {
      return candidate.entry.Capacity - candidate.load;
    };
    // Only a strictly greater number of free rooms displaces the best, so a tie goes to the
    // longest running server. A server with 7 of 10 rooms taken has 3 free and loses to an empty
    // one with 4.
    if (HasRoom(server) && (!best || freeRooms(server) > freeRooms(*best))) best = std::move(server);
  }
  return best ? std::optional(best->entry) : std::nullopt;
}

// Taking the first with room, rather than the emptiest, gives two separate calls the same answer
// as long as that server stays live and has room.
std::optional<BattleRegistry::Entry> BattleRegistry::ChooseForFriends(Sql& sql, DateTime now) {
  for (Candidate& server : LiveServers(sql, now)) {
    if (HasRoom(server)) return std::move(server.entry);
  }
  return std::nullopt;
}

std::int32_t BattleRegistry::Promise(Sql& sql, const std::string& serverId, const Players& players,
                                     DateTime expiry) {
  std::int32_t ticket = 0;
  // Starting at 0 forces a first draw. Zero is drawn again because `match_searches` uses it for an
  // unpaired search, and so is a ticket whose row still exists, expired or not. The four random
  // bytes may also give a negative ticket.
  while (ticket == 0 || sql.Row("SELECT ticket FROM room_promises WHERE ticket = ?", {ticket})) {
    std::memcpy(&ticket, SecureRandomBytes(sizeof ticket).data(), sizeof ticket);
  }
  sql.Run(
      "INSERT INTO room_promises (ticket, battle_server, first_id, second_id, expires) VALUES (?, ?, ?, ?, "
      "?)",
      {ticket, serverId, players[0], players[1], Milliseconds(expiry)});
  return ticket;
}

std::optional<BattleRegistry::Players> BattleRegistry::FindPromise(Sql& sql, std::int32_t ticket,
                                                                   const std::string& serverId,
                                                                   DateTime now) {
  const auto row = sql.Row(
      "SELECT first_id, second_id FROM room_promises WHERE ticket = ? AND battle_server = ? AND expires > ?",
      {ticket, serverId, Milliseconds(now)});
  return row ? std::optional(Players{row->Text(0), row->Text(1)}) : std::nullopt;
}

void BattleRegistry::SeatPromise(Sql& sql, std::int32_t ticket, const std::string& serverId) {
  // Only a call that deletes the promise adds a room, so a repeated call does not count it twice.
  // The load of a server with 3 rooms and 2 unexpired promises stays 5, now as 4 and 1.
  if (sql.Run("DELETE FROM room_promises WHERE ticket = ? AND battle_server = ?", {ticket, serverId}) > 0) {
    sql.Run("UPDATE battle_servers SET rooms = rooms + 1 WHERE id = ?", {serverId});
  }
}

// Promises go before the servers, since the subquery needs the silent servers' rows to find them.
void BattleRegistry::ForgetTheSilent(Sql& sql, DateTime now) {
  sql.Run(
      "DELETE FROM room_promises WHERE expires < ? OR battle_server IN "
      "(SELECT id FROM battle_servers WHERE heartbeat < ?)",
      {Milliseconds(now), SilenceStart(now)});
  sql.Run("DELETE FROM battle_servers WHERE heartbeat < ?", {SilenceStart(now)});
}

}  // namespace tarvo
