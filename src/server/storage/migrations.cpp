/*
 * Brings a database's tables from whatever state it is in to the one that the server expects, by
 * running the scripts of an ordered list that it has not had yet. The table "migrations" holds a
 * row for each script that has run, and the number of those rows is the place in the list to go on
 * from. Each step runs its script, then the function that moves stored data if it has one, and
 * then records its number. Nothing here begins or commits a transaction: the caller does, as
 * Database's constructor does with an exclusive one, so a failure at any step undoes the whole
 * run.
 */
#include "server/storage/migrations.h"

#include <algorithm>
#include <iterator>

#include "base/json.h"
#include "server/storage/sql.h"

namespace tarvo {
namespace {

/// A change of the tables, and what carries the stored data over to them where SQL alone cannot.
struct Migration {
  // Not explicit, so that a bare string in the list below becomes a migration by itself; only an
  // entry with a function needs braces. Being consteval, it makes the compiler build each entry,
  // so the list needs no set-up when the process starts.
  consteval Migration(const char* script, void (*carryOver)(Sql&) = nullptr)
      : Script(script), CarryOver(carryOver) {}

  // May hold several statements. The same text goes to a SQLite file and to a PostgreSQL server,
  // so whatever is added has to be accepted by both.
  SqlText Script;
  // Null where the script is enough. It runs after the script and so finds the new tables in
  // place, and what it throws ends the migration before its number is recorded.
  void (*CarryOver)(Sql&);
};

/// Before the table of redeemed transactions, those of a player were a list, "Redeemed", in the record
/// "StorePurchases" of the player's internal data (scope 2), which kept the last 500 of them. A record that
/// does not read stays as it is, for the server to report when it is used.
void CarryOverRedeemedTransactions(Sql& sql) {
  // Scope, name and account form the table's primary key, so each account comes up here at most
  // once.
  const auto records = sql.Rows(
      "SELECT account_id, value FROM player_data WHERE scope = 2 AND name = 'StorePurchases' "
      "ORDER BY account_id");
  for (const SqlRow& row : records) {
    std::optional<Json> record = Json::TryParse(row.Text(1));
    // Null when the text does not parse, is no object or has no such list. Otherwise it points
    // into the record, so it must not be used once the list is erased below.
    const Json* redeemed = record && record->IsObject() ? record->Find("Redeemed") : nullptr;
    if (!redeemed || !redeemed->IsArray()) continue;
    for (const Json& transaction : redeemed->AsArray()) {
      // An entry that is no string gets no row, and goes when the list is erased.
      if (!transaction.IsString()) continue;
      // The list may name a transaction twice, and the second insert would then break the primary
      // key and fail the whole migration. For example, a list of "a", "b", "a" leaves two rows.
      sql.Run(
          "INSERT INTO redeemed_transactions (account_id, transaction_id) VALUES (?, ?) "
          "ON CONFLICT DO NOTHING",
          {row.Text(0), transaction.AsString()});
    }
    // Reached only after each string of the list has its row, so the table takes over from the
    // list and the record's other members stay. A record of {"Redeemed":["a"],"X":1} is written
    // back with X alone.
    record->Erase("Redeemed");
    // Only the value changes: the record keeps its "updated" time and its "is_public" as they
    // were.
    sql.Run("UPDATE player_data SET value = ? WHERE account_id = ? AND scope = 2 AND name = 'StorePurchases'",
            {record->Dump(), row.Text(0)});
  }
}

// A migration's number is its position here, from 1. Add to the end; never change one that has shipped.
// Times are seconds since 1970. A "_key" column holds the lower-case form of a name.
constexpr Migration MIGRATIONS[] = {
    R"(
    CREATE TABLE accounts (
      id TEXT PRIMARY KEY,
      username TEXT,
      username_key TEXT UNIQUE,
      email_key TEXT UNIQUE,
      password_hash TEXT,
      display_name TEXT,
      display_name_key TEXT UNIQUE,
      social_id TEXT,
      social_hash TEXT UNIQUE,
      created BIGINT NOT NULL,
      last_login BIGINT NOT NULL,
      failed_logins INTEGER NOT NULL DEFAULT 0,
      resting_until BIGINT NOT NULL DEFAULT 0);

    CREATE TABLE devices (
      device_hash TEXT PRIMARY KEY,
      account_id TEXT NOT NULL REFERENCES accounts (id));
    CREATE INDEX devices_by_account ON devices (account_id);

    CREATE TABLE tickets (
      ticket_hash TEXT PRIMARY KEY,
      account_id TEXT NOT NULL REFERENCES accounts (id),
      purpose INTEGER NOT NULL,
      expires BIGINT NOT NULL);
    CREATE INDEX tickets_by_expiry ON tickets (expires);

    CREATE TABLE answers (
      account_id TEXT NOT NULL REFERENCES accounts (id),
      request_id TEXT NOT NULL,
      answer TEXT NOT NULL,
      created BIGINT NOT NULL,
      PRIMARY KEY (account_id, request_id));
    CREATE INDEX answers_by_age ON answers (created);

    CREATE TABLE player_data (
      account_id TEXT NOT NULL REFERENCES accounts (id),
      scope INTEGER NOT NULL,
      name TEXT NOT NULL,
      is_public INTEGER NOT NULL,
      updated BIGINT NOT NULL,
      value TEXT NOT NULL,
      PRIMARY KEY (account_id, scope, name));

    CREATE TABLE balances (
      account_id TEXT NOT NULL REFERENCES accounts (id),
      currency TEXT NOT NULL,
      amount INTEGER NOT NULL CHECK (amount >= 0),
      PRIMARY KEY (account_id, currency));

    CREATE TABLE statistics (
      account_id TEXT NOT NULL REFERENCES accounts (id),
      name TEXT NOT NULL,
      value INTEGER NOT NULL,
      PRIMARY KEY (account_id, name));
    CREATE INDEX statistics_by_value ON statistics (name, value DESC, account_id);

    -- How many players hold each value, so that finding a position does not count them one by one.
    CREATE TABLE statistic_counts (
      name TEXT NOT NULL,
      value INTEGER NOT NULL,
      players INTEGER NOT NULL,
      PRIMARY KEY (name, value));

    CREATE TABLE friends (
      account_id TEXT NOT NULL REFERENCES accounts (id),
      friend_id TEXT NOT NULL REFERENCES accounts (id),
      PRIMARY KEY (account_id, friend_id));

    CREATE TABLE player_events (
      account_id TEXT NOT NULL REFERENCES accounts (id),
      name TEXT NOT NULL,
      body TEXT NOT NULL,
      created BIGINT NOT NULL);
    CREATE INDEX player_events_by_age ON player_events (created);
    )",
    R"(
    -- What a request id was first used for: a digest of the operation and its body. Empty for an older answer.
    ALTER TABLE answers ADD COLUMN digest TEXT NOT NULL DEFAULT '';

    -- Wrong passwords are counted for each account and address, so that a guesser slows only itself.
    CREATE TABLE login_failures (
      account_id TEXT NOT NULL REFERENCES accounts (id),
      address TEXT NOT NULL,
      failures INTEGER NOT NULL,
      resting_until BIGINT NOT NULL,
      PRIMARY KEY (account_id, address));
    CREATE INDEX login_failures_by_age ON login_failures (resting_until);
    ALTER TABLE accounts DROP COLUMN failed_logins;
    ALTER TABLE accounts DROP COLUMN resting_until;

    CREATE INDEX player_events_by_account ON player_events (account_id, created);
    )",
    R"(
    -- The operator's last early end of a term or season; at most one row.
    CREATE TABLE season_change (
      start BIGINT NOT NULL,
      number INTEGER NOT NULL,
      term INTEGER NOT NULL,
      previous_season TEXT NOT NULL);
    )",
    R"(
    -- Counts a player's changes of the last day, and finds a player's tickets.
    CREATE INDEX answers_by_account ON answers (account_id, created);
    CREATE INDEX tickets_by_holder ON tickets (account_id, purpose, expires);
    )",
    R"(
    -- The battle servers that share this database: where players reach each, how full it is, and when it last
    -- said that it lives. Times here are milliseconds.
    CREATE TABLE battle_servers (
      id TEXT PRIMARY KEY,
      address TEXT NOT NULL,
      port INTEGER NOT NULL,
      rooms INTEGER NOT NULL,
      capacity INTEGER NOT NULL,
      started BIGINT NOT NULL,
      heartbeat BIGINT NOT NULL);

    -- Ranked rooms promised to two players on a battle server, until they come.
    CREATE TABLE room_promises (
      ticket INTEGER PRIMARY KEY,
      battle_server TEXT NOT NULL,
      first_id TEXT NOT NULL,
      second_id TEXT NOT NULL,
      expires BIGINT NOT NULL);
    CREATE INDEX room_promises_by_server ON room_promises (battle_server, expires);

    -- The match servers with players searching, and those searches, until the match server that holds the
    -- player's connection has sent the player on. A room ticket of 0 is a search not yet paired.
    CREATE TABLE match_servers (
      id TEXT PRIMARY KEY,
      heartbeat BIGINT NOT NULL);
    CREATE TABLE match_searches (
      id TEXT PRIMARY KEY,
      match_server TEXT NOT NULL,
      account_id TEXT NOT NULL,
      points INTEGER NOT NULL,
      started BIGINT NOT NULL,
      room_ticket INTEGER NOT NULL,
      address TEXT NOT NULL,
      port INTEGER NOT NULL);
    CREATE INDEX match_searches_by_server ON match_searches (match_server, room_ticket);
    CREATE INDEX match_searches_by_age ON match_searches (room_ticket, started);
    )",
    R"(
    -- How many changes each player made in each hour since 1970, so that a day's changes are counted from a
    -- few rows rather than from every answer kept.
    CREATE TABLE change_counts (
      account_id TEXT NOT NULL REFERENCES accounts (id),
      hour BIGINT NOT NULL,
      changes INTEGER NOT NULL,
      PRIMARY KEY (account_id, hour));
    CREATE INDEX change_counts_by_hour ON change_counts (hour);
    DROP INDEX answers_by_account;
    )",
    {R"(
    -- Every store transaction that a player redeemed, for as long as the account lives, so that no receipt
    -- pays twice however old it is.
    CREATE TABLE redeemed_transactions (
      account_id TEXT NOT NULL REFERENCES accounts (id),
      transaction_id TEXT NOT NULL,
      PRIMARY KEY (account_id, transaction_id));
    )",
     CarryOverRedeemedTransactions},
    R"(
    -- The ranked results of the last day, by the two players, the lesser id first, and the moment (in
    -- milliseconds), so that the same two players' results earn only a few times a day, and the match server
    -- keeps two who have just met apart.
    CREATE TABLE ranked_meetings (
      first_id TEXT NOT NULL,
      second_id TEXT NOT NULL,
      finished BIGINT NOT NULL,
      PRIMARY KEY (first_id, second_id, finished));
    CREATE INDEX ranked_meetings_by_age ON ranked_meetings (finished);
    )",
    R"(
    -- When a backend first started on this database, from which the news that ship with the title data are
    -- dated; one row. A database from before takes the moment of its first account.
    CREATE TABLE first_start (
      id INTEGER PRIMARY KEY,
      started BIGINT NOT NULL);
    INSERT INTO first_start (id, started) SELECT 1, created FROM accounts ORDER BY created, id LIMIT 1;
    )",
    R"(
    -- The ranked players whose results have established them, counted while a new server has too few for
    -- a result against one of them alone to establish another. Only their rows are in it.
    CREATE INDEX established_players ON player_data (account_id) WHERE scope = 2 AND name = 'Established';
    )",
    R"(
    -- The moment before which the answers kept for requests sent again are forgotten: it follows the clocks
    -- of the processes no faster than a few times real time, so that a clock that jumps ahead does not forget
    -- at once what a player is about to send again. One row.
    CREATE TABLE answer_horizon (
      id INTEGER PRIMARY KEY,
      forgotten_before BIGINT NOT NULL);
    )",
};

}  // namespace

// Call it inside a transaction that shuts out other writers: two processes that start together
// would otherwise both count the same rows and run the same scripts. With an exclusive one, the
// second counts after the first has committed, and finds nothing left to do.
void Migrate(Sql& sql) {
  MigrateUpTo(sql, std::ssize(MIGRATIONS));
}

// Goes up to and including the migration numbered `last`, and never back: a number at or below
// what the database already has changes nothing, and one beyond the list stops at its end. With 6
// on an empty database, migrations 1 to 6 run, which leaves the tables as they were before
// redeemed transactions had their own.
void MigrateUpTo(Sql& sql, int last) {
  // The one table that no migration creates, since it has to be there before the first of them can
  // be looked up.
  sql.RunScript("CREATE TABLE IF NOT EXISTS migrations (number INTEGER PRIMARY KEY)");
  // The count stands for the highest number only because numbers are recorded from 1 without gaps.
  // COUNT gives a row even for an empty table, so a new database yields 0.
  const int applied = sql.Row("SELECT COUNT(*) FROM migrations")->Int(0);
  // Measured against the whole list rather than `last`, and before any script runs. With 11
  // migrations here and 12 rows in the table, the caller's transaction is abandoned and the tables
  // stay as they were.
  if (applied > std::ssize(MIGRATIONS)) {
    throw StorageError("the database was written by a newer version of the server");
  }
  // Positions count from 0 and numbers from 1, so the count of those applied is the position of
  // the next one. With 6 applied and 11 asked for, positions 6 to 10 run, which are migrations 7
  // to 11.
  for (int index = applied; index < std::min<int>(last, std::ssize(MIGRATIONS)); ++index) {
    const Migration& migration = MIGRATIONS[index];
    sql.RunScript(migration.Script);
    if (migration.CarryOver) migration.CarryOver(sql);
    // Shares the transaction of the changes it stands for, so neither is kept without the other.
    // Without this row, the next start would run the script again and fail on tables that already
    // exist.
    sql.Run("INSERT INTO migrations (number) VALUES (?)", {index + 1});
  }
}

}  // namespace tarvo
