/*
 * Reads and writes one player's rows through the caller's SQL connection: keyed data, balances,
 * statistics and friends. A record goes out through Text, Parsed and FromJson, and comes back
 * through TextOf and SetText. Both paths fill one process-wide store of parsed texts, which is
 * consulted only after the text has been read from the database, so it saves parsing but no query.
 * Statistics are held twice, per player and as a count of players per value, and SetStatistic and
 * RemoveStatistic must keep the two in step.
 */
#include "server/accounts/player.h"

#include <fmt/core.h>

#include <algorithm>
#include <array>
#include <memory>
#include <mutex>
#include <unordered_map>

#include "core/progression/backend_keys.h"

namespace tarvo {

using namespace tarvocore;

namespace {

// This fits an int, so balances can be read back with Int, while the 64-bit type lets Credit add
// before it clamps.
constexpr std::int64_t MAX_BALANCE = 999'999'999;
// Shorter texts are parsed about as fast as they are found. Longer ones, such as long chat histories, are
// rare enough to parse each time, and the limits keep the memory within some tens of megabytes.
constexpr std::size_t MIN_KEPT_TEXT = 256;
constexpr std::size_t MAX_KEPT_TEXT = 8 * 1024;
// At most 1024 texts of 8 KB each make 8 MB of text, with the parsed values on top of that.
constexpr std::size_t MAX_KEPT_TEXTS = 1024;

// Find and Keep share this test, so a text that is never kept costs no lock and no lookup.
bool IsWorthKeeping(const std::string& text) {
  return text.size() >= MIN_KEPT_TEXT && text.size() <= MAX_KEPT_TEXT;
}

int ColumnOf(DataScope scope) {
  return static_cast<int>(scope);
}

/// The larger records, such as a player's tours, are read back in the form in which they were last written,
/// often many times: parsing each text once is enough. An entry serves only while the stored text is exactly
/// the one that it was parsed from, so a change that was undone, or made by another process, is never missed.
class ParsedTexts {
 public:
  // One instance serves the whole process, because a Player lasts only for one transaction. The
  // language makes the first call initialise it once, even when threads race.
  static ParsedTexts& Shared() {
    static ParsedTexts texts;
    return texts;
  }

  // Returns null when the text must be parsed. The shared pointer keeps the value alive for the
  // caller even if another thread replaces the entry after the lock is released.
  std::shared_ptr<const Json> Find(const std::string& slot, const std::string& text) {
    if (!IsWorthKeeping(text)) return nullptr;
    const std::scoped_lock lock(mutex);
    const auto found = entries.find(slot);
    return found != entries.end() && found->second.Text == text ? found->second.Value : nullptr;
  }

  void Keep(std::string slot, std::string text, std::shared_ptr<const Json> value) {
    if (!IsWorthKeeping(text)) return;
    const std::scoped_lock lock(mutex);
    // Only a new slot makes the map grow, so replacing an entry at the limit evicts nothing. The
    // victim is whichever entry the unordered map lists first, not the oldest.
    if (entries.size() >= MAX_KEPT_TEXTS && !entries.contains(slot)) entries.erase(entries.begin());
    entries.insert_or_assign(std::move(slot), Entry{std::move(text), std::move(value)});
  }

 private:
  // Value is the parsed form of exactly this Text, so the two are replaced together. It is const
  // because several threads may read it at once.
  struct Entry {
    std::string Text;
    std::shared_ptr<const Json> Value;
  };

  std::mutex mutex;
  std::unordered_map<std::string, Entry> entries;
};

// For player "AB12", scope ReadOnly and key "tours" this gives "AB12/1/tours". The scope keeps
// equal names in different scopes apart.
std::string SlotOf(const std::string& playerId, DataScope scope, std::string_view key) {
  return fmt::format("{}/{}/{}", playerId, ColumnOf(scope), key);
}

}  // namespace

// An account that does not exist makes value() throw, which is why the constructor demands an
// existing one.
std::string Player::DisplayName() const {
  return sql.Row("SELECT display_name FROM accounts WHERE id = ?", {id}).value().Text(0);
}

UserDataMap Player::AllData(DataScope scope) const {
  UserDataMap data;
  for (const SqlRow& row :
       sql.Rows("SELECT name, value, updated, is_public FROM player_data WHERE account_id = ? AND scope = ?",
                {id, ColumnOf(scope)})) {
    data[row.Text(0)] = {row.Text(1), DateTime::FromUnixSeconds(row.Int64(2)),
                         row.Int(3) ? Permission::Public : Permission::Private};
  }
  return data;
}

std::optional<std::string> Player::Text(DataScope scope, std::string_view key) const {
  const auto row = sql.Row("SELECT value FROM player_data WHERE account_id = ? AND scope = ? AND name = ?",
                           {id, ColumnOf(scope), key});
  return row ? std::optional(row->Text(0)) : std::nullopt;
}

// The statement has a fixed four places whatever the number of keys. A key without a row stays
// empty in the result.
std::vector<std::optional<std::string>> Player::Texts(std::span<const DataKey> keys) const {
  if (keys.size() > MAX_TEXTS_AT_ONCE) throw std::invalid_argument("Too many keys for one statement");
  std::vector<std::optional<std::string>> texts(keys.size());
  // The filling below reads keys[0], so an empty request has to leave here.
  if (keys.empty()) return texts;
  // The places of keys that were not asked for repeat the first key.
  std::array<DataKey, MAX_TEXTS_AT_ONCE> asked;
  // Two keys A and B are asked for as A, B, A, A. The repeated conditions match the same rows and
  // add none.
  for (std::size_t index = 0; index < asked.size(); ++index)
    asked[index] = keys[index < keys.size() ? index : 0];
  const auto rows = sql.Rows(
      "SELECT scope, name, value FROM player_data WHERE account_id = ? AND ((scope = ? AND name = ?) OR "
      "(scope = ? AND name = ?) OR (scope = ? AND name = ?) OR (scope = ? AND name = ?))",
      {id, ColumnOf(asked[0].Scope), asked[0].Name, ColumnOf(asked[1].Scope), asked[1].Name,
       ColumnOf(asked[2].Scope), asked[2].Name, ColumnOf(asked[3].Scope), asked[3].Name});
  for (const SqlRow& row : rows) {
    // Rows come back in no set order, so each is matched to its key by scope and name. The loop
    // runs on after a match, so a key that was passed twice gets its text in both places.
    for (std::size_t index = 0; index < keys.size(); ++index) {
      if (row.Int(0) == ColumnOf(keys[index].Scope) && row.Text(1) == keys[index].Name)
        texts[index] = row.Text(2);
    }
  }
  return texts;
}

// A private key and a missing one give the same answer, so the caller cannot tell them apart.
std::optional<std::string> Player::PublicText(DataScope scope, std::string_view key) const {
  const auto row = sql.Row(
      "SELECT value FROM player_data WHERE account_id = ? AND scope = ? AND name = ? AND is_public = 1",
      {id, ColumnOf(scope), key});
  return row ? std::optional(row->Text(0)) : std::nullopt;
}

// A write replaces the permission along with the value: leaving out the argument makes a public
// key private again.
void Player::SetText(DataScope scope, std::string_view key, std::string_view value, Permission permission) {
  sql.Run(
      "INSERT INTO player_data (account_id, scope, name, is_public, updated, value) VALUES (?, ?, ?, ?, ?, "
      "?) "
      "ON CONFLICT (account_id, scope, name) DO UPDATE "
      "SET is_public = excluded.is_public, updated = excluded.updated, value = excluded.value",
      {id, ColumnOf(scope), key, int{permission == Permission::Public}, now.UnixSeconds(), value});
}

std::shared_ptr<const Json> Player::Parsed(DataScope scope, std::string_view key,
                                           std::optional<std::string> text) const {
  // A key without a row gives null, which Load turns into a default record.
  if (!text) return nullptr;
  std::string slot = SlotOf(id, scope, key);
  if (auto kept = ParsedTexts::Shared().Find(slot, *text)) return kept;
  // Parsing comes before Keep, which takes the text away by move. If it throws, nothing is kept,
  // and Load reports the record as damaged.
  auto value = std::make_shared<const Json>(Json::Parse(*text));
  ParsedTexts::Shared().Keep(std::move(slot), std::move(*text), value);
  return value;
}

// Keeps the value before anything is stored. That does no harm if the text is never written, since
// Find compares against the text that was really read.
std::string Player::TextOf(DataScope scope, std::string_view key, Json value) const {
  std::string text = value.Dump();
  ParsedTexts::Shared().Keep(SlotOf(id, scope, key), text, std::make_shared<const Json>(std::move(value)));
  return text;
}

void Player::Erase(DataScope scope, std::string_view key) {
  sql.Run("DELETE FROM player_data WHERE account_id = ? AND scope = ? AND name = ?",
          {id, ColumnOf(scope), key});
}

CurrencyAmounts Player::Balances() const {
  CurrencyAmounts balances;
  // Zeros come first, so a currency without a row still appears in the result.
  for (const char* code : CURRENCY_CODES)
    balances[code] = 0;
  for (const SqlRow& row : sql.Rows("SELECT currency, amount FROM balances WHERE account_id = ?", {id})) {
    balances[row.Text(0)] = row.Int(1);
  }
  return balances;
}

int Player::Balance(std::string_view currency) const {
  const auto row =
      sql.Row("SELECT amount FROM balances WHERE account_id = ? AND currency = ?", {id, currency});
  return row ? row->Int(0) : 0;
}

// With 999,999,990 held, a credit of 50 stores 999,999,999. The sum is made from a balance read
// just before, so the read and the write belong in one transaction.
void Player::Credit(std::string_view currency, int amount) {
  sql.Run(
      "INSERT INTO balances (account_id, currency, amount) VALUES (?, ?, ?) "
      "ON CONFLICT (account_id, currency) DO UPDATE SET amount = excluded.amount",
      {id, currency, std::min(std::int64_t{Balance(currency)} + amount, MAX_BALANCE)});
}

bool Player::TrySpend(std::string_view currency, int amount) {
  // Spending nothing succeeds without a row. A negative amount is refused, since subtracting it
  // would add to the balance.
  if (amount <= 0) return amount == 0;
  // The check and the subtraction are one statement. With 50 held, spending 80 matches no row, so
  // the count is 0 and the result false.
  return sql.Run(
             "UPDATE balances SET amount = amount - ? WHERE account_id = ? AND currency = ? AND amount >= ?",
             {amount, id, currency, amount}) == 1;
}

std::vector<StatisticValue> Player::Statistics() const {
  std::vector<StatisticValue> statistics;
  for (const SqlRow& row :
       sql.Rows("SELECT name, value FROM statistics WHERE account_id = ? ORDER BY name", {id})) {
    statistics.push_back({row.Text(0), row.Int(1)});
  }
  return statistics;
}

std::optional<int> Player::Statistic(std::string_view name) const {
  const auto row = sql.Row("SELECT value FROM statistics WHERE account_id = ? AND name = ?", {id, name});
  return row ? std::optional(row->Int(0)) : std::nullopt;
}

// Going from 10 to 12 first takes the player out of the count for 10, then adds one to the count
// for 12. Without the removal the player would still be counted at 10.
void Player::SetStatistic(std::string_view name, int value) {
  RemoveStatistic(name);
  sql.Run("INSERT INTO statistics (account_id, name, value) VALUES (?, ?, ?)", {id, name, value});
  sql.Run(
      "INSERT INTO statistic_counts (name, value, players) VALUES (?, ?, 1) "
      "ON CONFLICT (name, value) DO UPDATE SET players = statistic_counts.players + 1",
      {name, value});
}

void Player::RemoveStatistic(std::string_view name) {
  // The old value is read before its row is deleted, because it names the count to lower.
  const auto value = Statistic(name);
  if (!value) return;
  sql.Run("DELETE FROM statistics WHERE account_id = ? AND name = ?", {id, name});
  sql.Run("UPDATE statistic_counts SET players = players - 1 WHERE name = ? AND value = ?", {name, *value});
  // A value that nobody holds any more leaves no row behind.
  sql.Run("DELETE FROM statistic_counts WHERE name = ? AND value = ? AND players = 0", {name, *value});
}

std::vector<FriendInfo> Player::Friends() const {
  std::vector<FriendInfo> friends;
  for (const SqlRow& row :
       sql.Rows("SELECT id, username, display_name FROM friends JOIN accounts ON id = friend_id "
                "WHERE account_id = ? ORDER BY display_name_key",
                {id})) {
    friends.push_back({row.Text(0), row.Text(1), row.Text(2)});
  }
  return friends;
}

// One direction is enough to ask for, since Befriend and Unfriend change both rows together.
bool Player::IsFriendOf(const std::string& otherId) const {
  return sql.Row("SELECT 1 FROM friends WHERE account_id = ? AND friend_id = ?", {id, otherId}).has_value();
}

// Befriending twice changes nothing, and a missing half of the pair is filled in.
void Player::Befriend(const std::string& otherId) {
  sql.Run("INSERT INTO friends (account_id, friend_id) VALUES (?, ?), (?, ?) ON CONFLICT DO NOTHING",
          {id, otherId, otherId, id});
}

void Player::Unfriend(const std::string& otherId) {
  sql.Run(
      "DELETE FROM friends WHERE (account_id = ? AND friend_id = ?) OR (account_id = ? AND friend_id = ?)",
      {id, otherId, otherId, id});
}

StorageError Player::DamagedData(std::string_view key, const JsonError& cause) const {
  return StorageError(fmt::format("{} of player {} is damaged: {}", key, id, cause.what()));
}

}  // namespace tarvo
