#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <tuple>
#include <unordered_map>
#include <vector>

namespace tarvo {

/// The chat sockets that their players have signed in to. Each address holds a share of them, and when the
/// places of sockets run out, the socket that makes room is one of the account that holds the most, and
/// among accounts that hold as many, one from the address that holds the most, the oldest of those. So the
/// holder of many sockets on many accounts, or of many addresses with a socket each, makes room before a
/// household or a player with a phone and a tablet. Network thread only.
class SignedInSockets {
 public:
  /// Closes the socket, and through it calls `Remove` at once.
  using Evict = std::function<void()>;
  using Membership = std::uint64_t;

  /// With `perAddress` 0, an address may hold any number.
  explicit SignedInSockets(int perAddress) : perAddress(perAddress) {}

  /// Nothing when the address holds its share already.
  std::optional<Membership> Add(const std::string& address, const std::string& account, Evict evict);
  void Remove(Membership membership);
  /// Closes the socket that ranks first to make room. False when there is none.
  bool EvictFirst();

 private:
  struct Member {
    std::string Address;
    std::string Account;
    Evict Close;
  };
  /// The most sockets of the account first, then the most of the address, then the oldest.
  using Standing = std::tuple<std::int64_t, std::int64_t, Membership>;

  Standing StandingOf(Membership membership) const;
  /// The sockets whose standing a change of `address` and `account` moves.
  std::vector<Membership> Neighbours(const std::string& address, const std::string& account) const;
  void Unrank(const std::vector<Membership>& memberships);
  void Rank(const std::vector<Membership>& memberships);

  const int perAddress;
  Membership nextMembership = 0;
  std::map<Membership, Member> members;
  std::unordered_map<std::string, std::set<Membership>> byAddress;
  std::unordered_map<std::string, std::set<Membership>> byAccount;
  std::set<Standing> ranking;
};

}  // namespace tarvo
