#pragma once

#include "server/api/player_limits.h"
#include "server/api/rate_limiter.h"

namespace tarvo {

/// The rate limits that every request shares. Safe on any thread. They are kept in memory: a restart starts
/// them afresh, and each backend process counts on its own.
struct RequestThrottles {
  explicit RequestThrottles(const PlayerLimits& limits)
      : PlayerRequests(limits.PlayerRequestBurst, limits.PlayerRequestsPerSecond),
        NewAccounts(limits.AccountsPerAddressHour, limits.AccountsPerAddressHour / SECONDS_PER_HOUR),
        Logins(limits.LoginsPerAddressMinute, limits.LoginsPerAddressMinute / SECONDS_PER_MINUTE),
        Passwords(limits.PasswordsPerAddressMinute, limits.PasswordsPerAddressMinute / SECONDS_PER_MINUTE) {}

  /// By player id.
  RateLimiter PlayerRequests;
  /// By `AddressKey`.
  RateLimiter NewAccounts;
  RateLimiter Logins;
  RateLimiter Passwords;

 private:
  static constexpr double SECONDS_PER_HOUR = 3600;
  static constexpr double SECONDS_PER_MINUTE = 60;
};

}  // namespace tarvo
