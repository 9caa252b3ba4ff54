/*
 * Reads and writes accounts, their devices and their failed log-ins through the caller's `Sql`. A
 * lookup by name, address, device or social code first turns its input into the stored form, a
 * lower-case key or a hash, then finds an id and loads the row through `ById`. The writers store
 * the same forms, so changing `ToLower` or `HashSecret` would leave existing rows unfindable.
 * Uniqueness is not checked here: callers look first, then write.
 */
#include "server/accounts/accounts.h"

#include "base/strings.h"
#include "server/accounts/secrets.h"

namespace tarvo {

std::optional<Account> Accounts::ById(const std::string& id) const {
  const auto row = sql.Row(
      "SELECT username, password_hash, display_name, social_id, created, last_login FROM accounts WHERE id = "
      "?",
      {id});
  if (!row) return std::nullopt;
  return Account{.Id = id,
                 .Username = row->Text(0),
                 .PasswordHash = row->Text(1),
                 .DisplayName = row->Text(2),
                 .SocialId = row->Text(3),
                 .Created = DateTime::FromUnixSeconds(row->Int64(4)),
                 .LastLogin = DateTime::FromUnixSeconds(row->Int64(5))};
}

std::optional<Account> Accounts::ByUsername(std::string_view username) const {
  return FindBy("SELECT id FROM accounts WHERE username_key = ?", ToLower(username));
}

std::optional<Account> Accounts::ByEmail(std::string_view email) const {
  return FindBy("SELECT id FROM accounts WHERE email_key = ?", ToLower(email));
}

std::optional<Account> Accounts::ByDisplayName(std::string_view name) const {
  return FindBy("SELECT id FROM accounts WHERE display_name_key = ?", ToLower(name));
}

std::optional<Account> Accounts::ByDevice(std::string_view deviceId) const {
  return FindBy("SELECT account_id FROM devices WHERE device_hash = ?", HashSecret(deviceId));
}

std::optional<Account> Accounts::BySocialCode(std::string_view authCode) const {
  return FindBy("SELECT id FROM accounts WHERE social_hash = ?", HashSecret(authCode));
}

bool Accounts::HasDevice(const std::string& id) const {
  return sql.Row("SELECT 1 FROM devices WHERE account_id = ? LIMIT 1", {id}).has_value();
}

std::string Accounts::Create(DateTime now) {
  std::string id = NewId();
  sql.Run("INSERT INTO accounts (id, created, last_login) VALUES (?, ?, ?)",
          {id, now.UnixSeconds(), now.UnixSeconds()});
  return id;
}

void Accounts::AddDevice(const std::string& id, std::string_view deviceId) {
  sql.Run("INSERT INTO devices (device_hash, account_id) VALUES (?, ?)", {HashSecret(deviceId), id});
}

void Accounts::SetSocialIdentity(const std::string& id, std::string_view socialId,
                                 std::string_view authCode) {
  // Overwrites an identity the account already has, so a caller that must not replace one checks
  // `SocialId` first.
  sql.Run("UPDATE accounts SET social_id = ?, social_hash = ? WHERE id = ?",
          {socialId, HashSecret(authCode), id});
}

void Accounts::SetCredentials(const std::string& id, std::string_view username, std::string_view email,
                              std::string_view passwordHash) {
  // An empty address is stored as NULL, which no comparison with `=` matches. Were it stored as
  // '', `ByEmail("")` would find the first account without an address and the next one would be
  // told that its address is in use.
  sql.Run(
      "UPDATE accounts SET username = ?, username_key = ?, email_key = NULLIF(?, ''), password_hash = ? "
      "WHERE id = ?",
      {username, ToLower(username), ToLower(email), passwordHash, id});
}

void Accounts::SetDisplayName(const std::string& id, std::string_view name) {
  sql.Run("UPDATE accounts SET display_name = ?, display_name_key = ? WHERE id = ?",
          {name, ToLower(name), id});
}

void Accounts::SetLastLogin(const std::string& id, DateTime now) {
  sql.Run("UPDATE accounts SET last_login = ? WHERE id = ?", {now.UnixSeconds(), id});
}

LoginFailures Accounts::FailuresFrom(const std::string& id, const std::string& address) const {
  const auto row =
      sql.Row("SELECT failures, resting_until FROM login_failures WHERE account_id = ? AND address = ?",
              {id, address});
  // No row means no failures, the same as after `ForgetFailuresFrom`.
  return row ? LoginFailures{row->Int(0), DateTime::FromUnixSeconds(row->Int64(1))} : LoginFailures{};
}

void Accounts::SetFailuresFrom(const std::string& id, const std::string& address,
                               const LoginFailures& failures) {
  // Keeps one row for each account and address. The new count replaces the old one and is not
  // added to it, so the caller passes the full total.
  sql.Run(
      "INSERT INTO login_failures (account_id, address, failures, resting_until) VALUES (?, ?, ?, ?) "
      "ON CONFLICT (account_id, address) DO UPDATE "
      "SET failures = excluded.failures, resting_until = excluded.resting_until",
      {id, address, failures.Count, failures.RestingUntil.UnixSeconds()});
}

void Accounts::ForgetFailuresFrom(const std::string& id, const std::string& address) {
  sql.Run("DELETE FROM login_failures WHERE account_id = ? AND address = ?", {id, address});
}

// `idQuery` takes one parameter, already in its stored form, and must select the account id as its
// first column.
std::optional<Account> Accounts::FindBy(SqlText idQuery, std::string_view key) const {
  const auto row = sql.Row(idQuery, {key});
  return row ? ById(row->Text(0)) : std::nullopt;
}

std::string DerivedCustomId(std::string_view accountKey, const std::string& accountId) {
  // The id stays readable in front of the dot so that `FindByCustomId` can cut it out and sign it
  // again. This relies on account ids holding no dot.
  return accountId + "." + Sign(accountKey, accountId);
}

std::optional<Account> FindByCustomId(const Accounts& accounts, std::string_view accountKey,
                                      const std::string& customId) {
  // For "abc.xyz" this gives "abc", and the id counts as derived only if "xyz" is the signature of
  // "abc". Without a dot the whole text is taken, which cannot equal itself plus a dot and a
  // signature, so it is looked up as a device id.
  const std::string accountId = customId.substr(0, customId.find('.'));
  const bool isDerived = SecretsMatch(customId, DerivedCustomId(accountKey, accountId));
  return isDerived ? accounts.ById(accountId) : accounts.ByDevice(customId);
}

}  // namespace tarvo
