#pragma once

#include "base/date_time.h"
#include "server/storage/sql.h"

namespace tarvo {

/// Who a player is. What the account lacks is empty.
struct Account {
  std::string Id;
  std::string Username;
  std::string PasswordHash;
  std::string DisplayName;
  std::string SocialId;
  DateTime Created;
  DateTime LastLogin;
};

/// The wrong passwords given for one account from one address.
struct LoginFailures {
  int Count = 0;
  /// No password from that address is tried before this moment.
  DateTime RestingUntil;
};

/// The account table within one transaction. Names and addresses are found whatever their letter case.
class Accounts {
 public:
  explicit Accounts(Sql& sql) : sql(sql) {}

  std::optional<Account> ById(const std::string& id) const;
  std::optional<Account> ByUsername(std::string_view username) const;
  std::optional<Account> ByEmail(std::string_view email) const;
  std::optional<Account> ByDisplayName(std::string_view name) const;
  std::optional<Account> ByDevice(std::string_view deviceId) const;
  std::optional<Account> BySocialCode(std::string_view authCode) const;
  bool HasDevice(const std::string& id) const;

  /// The id of a new account with no identities and no data.
  std::string Create(DateTime now);
  void AddDevice(const std::string& id, std::string_view deviceId);
  void SetSocialIdentity(const std::string& id, std::string_view socialId, std::string_view authCode);
  /// The address may be empty.
  void SetCredentials(const std::string& id, std::string_view username, std::string_view email,
                      std::string_view passwordHash);
  void SetDisplayName(const std::string& id, std::string_view name);
  void SetLastLogin(const std::string& id, DateTime now);
  LoginFailures FailuresFrom(const std::string& id, const std::string& address) const;
  void SetFailuresFrom(const std::string& id, const std::string& address, const LoginFailures& failures);
  void ForgetFailuresFrom(const std::string& id, const std::string& address);

 private:
  std::optional<Account> FindBy(SqlText idQuery, std::string_view key) const;

  Sql& sql;
};

/// Device ids are stored as hashes, so an account cannot tell its owner one. It tells this id instead, which
/// logs in to it like a device id and is stored nowhere.
std::string DerivedCustomId(std::string_view accountKey, const std::string& accountId);
/// The account of a device id or of a derived one.
std::optional<Account> FindByCustomId(const Accounts& accounts, std::string_view accountKey,
                                      const std::string& customId);

}  // namespace tarvo
