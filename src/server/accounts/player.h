#pragma once

#include <memory>
#include <span>

#include "core/progression/backend_api.h"
#include "server/storage/sql.h"

namespace tarvo {

/// Who may touch a key of a player's data. The numbers are stored.
enum class DataScope {
  User = 0,      ///< The game reads it, and writes some of it.
  ReadOnly = 1,  ///< The game reads it.
  Internal = 2,  ///< Only the server knows it.
};

/// One key of a player's data.
struct DataKey {
  DataScope Scope;
  std::string_view Name;
};

/// One player's stored state within one transaction. Every call goes to the database; only the parsing of a
/// record's text is shared with later transactions, for as long as the text stays the same.
class Player {
 public:
  using Permission = tarvocore::UserDataPermission;

  /// The account must exist.
  Player(Sql& sql, std::string id, DateTime now) : sql(sql), id(std::move(id)), now(now) {}

  const std::string& Id() const { return id; }
  /// The transaction that the player is read and written in.
  Sql& Storage() const { return sql; }
  std::string DisplayName() const;

  tarvocore::UserDataMap AllData(DataScope scope) const;
  std::optional<std::string> Text(DataScope scope, std::string_view key) const;
  /// The texts of up to `MAX_TEXTS_AT_ONCE` keys, read in one statement, in the order of `keys`.
  std::vector<std::optional<std::string>> Texts(std::span<const DataKey> keys) const;
  static constexpr std::size_t MAX_TEXTS_AT_ONCE = 4;
  /// Nothing when the key is private.
  std::optional<std::string> PublicText(DataScope scope, std::string_view key) const;
  void SetText(DataScope scope, std::string_view key, std::string_view value,
               Permission permission = Permission::Private);
  void Erase(DataScope scope, std::string_view key);

  /// A record stored as JSON, or an empty one.
  template <class T>
  T Load(DataScope scope, std::string_view key) const {
    return Load<T>(scope, key, Text(scope, key));
  }

  /// The record of a text that was read from that key before.
  template <class T>
  T Load(DataScope scope, std::string_view key, std::optional<std::string> text) const {
    try {
      const auto json = Parsed(scope, key, std::move(text));
      return json ? FromJson<T>(*json) : T();
    } catch (const JsonError& error) {
      throw DamagedData(key, error);
    }
  }

  template <class T>
  void Save(DataScope scope, std::string_view key, const T& record,
            Permission permission = Permission::Private) {
    SetText(scope, key, TextOf(scope, key, record), permission);
  }

  /// The text that `Save` stores for the record, for `SetText` to store later.
  template <class T>
  std::string TextOf(DataScope scope, std::string_view key, const T& record) const {
    return TextOf(scope, key, ToJson(record));
  }

  /// Every currency, held or not.
  tarvocore::CurrencyAmounts Balances() const;
  int Balance(std::string_view currency) const;
  /// Stops at the largest balance that the game can show.
  void Credit(std::string_view currency, int amount);
  /// False, with nothing taken, when the balance is too low.
  [[nodiscard]] bool TrySpend(std::string_view currency, int amount);

  std::vector<tarvocore::StatisticValue> Statistics() const;
  std::optional<int> Statistic(std::string_view name) const;
  void SetStatistic(std::string_view name, int value);
  /// Takes the player off that leaderboard.
  void RemoveStatistic(std::string_view name);

  std::vector<tarvocore::FriendInfo> Friends() const;
  bool IsFriendOf(const std::string& otherId) const;
  /// Both change the lists of both players.
  void Befriend(const std::string& otherId);
  void Unfriend(const std::string& otherId);

 private:
  /// The text of a key, parsed. Throws `JsonError`.
  std::shared_ptr<const Json> Parsed(DataScope scope, std::string_view key,
                                     std::optional<std::string> text) const;
  std::string TextOf(DataScope scope, std::string_view key, Json value) const;
  StorageError DamagedData(std::string_view key, const JsonError& cause) const;

  Sql& sql;
  std::string id;
  DateTime now;
};

}  // namespace tarvo
