#pragma once

#include "server/api/api_error.h"
#include "server/api/player_limits.h"
#include "server/api/rate_limiter.h"
#include "server/api/recent_failures.h"

namespace tarvo {

/// The rate limits that every request shares. Safe on any thread. They are kept in memory: a restart starts
/// them afresh, and each backend process counts on its own.
class RequestThrottles {
 public:
  using Clock = RateLimiter::Clock;

  explicit RequestThrottles(const PlayerLimits& limits)
      : PlayerRequests(limits.PlayerRequestBurst, limits.PlayerRequestsPerSecond),
        NewAccounts(limits.AccountsPerAddressHour, limits.AccountsPerAddressHour / SECONDS_PER_HOUR),
        Logins(limits.LoginsPerAddressMinute, limits.LoginsPerAddressMinute / SECONDS_PER_MINUTE),
        Passwords(limits.PasswordsPerAddressMinute, limits.PasswordsPerAddressMinute / SECONDS_PER_MINUTE),
        WrongPasswords(limits.WrongPasswordSeconds),
        GuessedAccounts(limits.WrongPasswordSeconds),
        newAccountsKept(limits.NewAccountsPerMinute / KEPT_FOR_FIRST_ACCOUNTS),
        newAccountsShared(limits.NewAccountsPerMinute - newAccountsKept),
        sharedNewAccounts(newAccountsShared, newAccountsShared / SECONDS_PER_MINUTE),
        keptNewAccounts(newAccountsKept, newAccountsKept / SECONDS_PER_MINUTE) {}

  /// Takes one new account for `address` from its own bound and from the bound of all, or refuses with a
  /// `TooManyAttempts`, with nothing taken, that says when one is free again.
  void TakeNewAccount(const std::string& address);

  /// By player id.
  RateLimiter PlayerRequests;
  /// By `AddressKey`.
  RateLimiter NewAccounts;
  RateLimiter Logins;
  RateLimiter Passwords;
  /// The addresses that gave a wrong password lately, whose checks wait behind everybody else's.
  RecentFailures WrongPasswords;
  /// The same for the accounts that were guessed, by `GuessedAccountKey`.
  RecentFailures GuessedAccounts;

 private:
  static constexpr double SECONDS_PER_HOUR = 3600;
  static constexpr double SECONDS_PER_MINUTE = 60;
  /// One in so many of the new accounts a minute is kept for addresses that have made none lately.
  static constexpr int KEPT_FOR_FIRST_ACCOUNTS = 2;

  /// Taken by any address, and then by addresses that have made none lately.
  Clock::duration TakeFromAll(bool isFirstOfAddress);

  const int newAccountsKept;
  const int newAccountsShared;
  RateLimiter sharedNewAccounts;
  RateLimiter keptNewAccounts;
};

/// The key under which a log-in's account counts as guessed: the field that names it, `Username` or `Email`,
/// and the name as the accounts compare it.
std::string GuessedAccountKey(std::string_view field, std::string_view name);

/// Takes one from `key`'s bucket, or refuses with a `TooManyAttempts` that says when it holds one again.
inline void TakeOrRefuse(RateLimiter& limiter, const std::string& key, std::string_view message) {
  const RateLimiter::Clock::duration wait = limiter.Take(key);
  RefuseUnlessWithin(wait == RateLimiter::Clock::duration::zero(), message, wait);
}

}  // namespace tarvo
