#include "server/api/request_throttles.h"

#include <algorithm>

#include "base/strings.h"

namespace tarvo {
namespace {

/// How long a newcomer refused by the bound of all is told to wait, as the game tells the player: the bound
/// is whole again within it. The next free place comes within seconds, but a flood takes it, and the
/// refused would only come back with the flood.
constexpr std::chrono::seconds ALL_NEW_ACCOUNTS_WAIT{60};

}  // namespace

void RequestThrottles::TakeNewAccount(const std::string& address) {
  const bool isFirstOfAddress = NewAccounts.IsFull(address);
  TakeOrRefuse(NewAccounts, address, "Too many new accounts from this address: try again later");
  if (TakeFromAll(isFirstOfAddress) == Clock::duration::zero()) return;
  NewAccounts.GiveBack(address);
  RefuseUnlessWithin(false, "Many new players are joining at the moment: try again in a minute",
                     ALL_NEW_ACCOUNTS_WAIT);
}

RateLimiter::Clock::duration RequestThrottles::TakeFromAll(bool isFirstOfAddress) {
  // One key: the bound is of all addresses together.
  const std::string all;
  if (newAccountsShared == 0) return {};  // The bound is off.
  const Clock::duration sharedWait = sharedNewAccounts.Take(all);
  if (sharedWait == Clock::duration::zero() || !isFirstOfAddress || newAccountsKept == 0) return sharedWait;
  return std::min(sharedWait, keptNewAccounts.Take(all));
}

std::string GuessedAccountKey(std::string_view field, std::string_view name) {
  return std::string(field) + " " + ToLower(name);
}

}  // namespace tarvo
