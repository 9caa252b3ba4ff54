#pragma once

#include "server/api/api_error.h"
#include "server/api/player_limits.h"
#include "server/api/rate_limiter.h"
#include "server/api/recent_failures.h"

namespace tarvo {

/// The rate limits that every request shares. Safe on any thread. They are kept in memory: a restart starts
/// them afresh, and each backend process counts on its own.
struct RequestThrottles {
  explicit RequestThrottles(const PlayerLimits& limits)
      : PlayerRequests(limits.PlayerRequestBurst, limits.PlayerRequestsPerSecond),
        NewAccounts(limits.AccountsPerAddressHour, limits.AccountsPerAddressHour / SECONDS_PER_HOUR),
        Logins(limits.LoginsPerAddressMinute, limits.LoginsPerAddressMinute / SECONDS_PER_MINUTE),
        Passwords(limits.PasswordsPerAddressMinute, limits.PasswordsPerAddressMinute / SECONDS_PER_MINUTE),
        WrongPasswords(limits.WrongPasswordSeconds) {}

  /// By player id.
  RateLimiter PlayerRequests;
  /// By `AddressKey`.
  RateLimiter NewAccounts;
  RateLimiter Logins;
  RateLimiter Passwords;
  /// The addresses that gave a wrong password lately, whose checks wait behind everybody else's.
  RecentFailures WrongPasswords;

 private:
  static constexpr double SECONDS_PER_HOUR = 3600;
  static constexpr double SECONDS_PER_MINUTE = 60;
};

/// Takes one from `key`'s bucket, or refuses with a `TooManyAttempts` that says when it holds one again.
inline void TakeOrRefuse(RateLimiter& limiter, const std::string& key, std::string_view message) {
  const RateLimiter::Clock::duration wait = limiter.Take(key);
  RefuseUnlessWithin(wait == RateLimiter::Clock::duration::zero(), message, wait);
}

}  // namespace tarvo
