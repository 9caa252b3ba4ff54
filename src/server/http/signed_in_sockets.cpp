/*
 * Ranks the signed-in sockets so that the first in the ranking is the next to close when room is
 * needed. A standing is worked out from the current sizes of the socket's address and account
 * groups, so a change to either group moves the standing of its other sockets too. Adding and
 * removing therefore take those sockets out of the ranking while the old sizes still hold, change
 * the groups, and put them back under the new sizes.
 */
#include "server/http/signed_in_sockets.h"

#include <algorithm>
#include <utility>

namespace tarvo {
namespace {

std::int64_t SizeOf(const std::unordered_map<std::string, std::set<SignedInSockets::Membership>>& groups,
                    const std::string& key) {
  const auto found = groups.find(key);
  return found == groups.end() ? 0 : static_cast<std::int64_t>(found->second.size());
}

void Leave(std::unordered_map<std::string, std::set<SignedInSockets::Membership>>& groups,
           const std::string& key, SignedInSockets::Membership membership) {
  // The key must have a group, as the result is used unchecked. An emptied group goes, so that
  // addresses and accounts without sockets take no memory.
  const auto found = groups.find(key);
  found->second.erase(membership);
  if (found->second.empty()) groups.erase(found);
}

}  // namespace

std::optional<SignedInSockets::Membership> SignedInSockets::Add(const std::string& address,
                                                                const std::string& account, Evict evict) {
  if (perAddress > 0 && SizeOf(byAddress, address) >= perAddress) return std::nullopt;
  const Membership membership = nextMembership++;
  std::vector<Membership> moved = Neighbours(address, account);
  Unrank(moved);
  members.emplace(membership, Member{address, account, std::move(evict)});
  byAddress[address].insert(membership);
  byAccount[account].insert(membership);
  moved.push_back(membership);
  Rank(moved);
  return membership;
}

void SignedInSockets::Remove(Membership membership) {
  const auto found = members.find(membership);
  if (found == members.end()) return;
  Unrank(Neighbours(found->second.Address, found->second.Account));
  // Copies, because erasing the member destroys the strings that the groups and the ranking still
  // need.
  const std::string address = found->second.Address;
  const std::string account = found->second.Account;
  members.erase(found);
  Leave(byAddress, address, membership);
  Leave(byAccount, account, membership);
  Rank(Neighbours(address, account));
}

bool SignedInSockets::EvictFirst() {
  if (ranking.empty()) return false;
  // A copy: closing the socket removes its member.
  const Evict close = members.at(std::get<Membership>(*ranking.begin())).Close;
  close();
  return true;
}

SignedInSockets::Standing SignedInSockets::StandingOf(Membership membership) const {
  const Member& member = members.at(membership);
  // Sizes are negated so that the largest come first in an ascending set: 3 sockets on the account
  // and 5 at the address give {-3, -5, id}, ahead of {-2, -9, id}. The id counts up, so it puts
  // the oldest first and keeps standings distinct.
  return {-SizeOf(byAccount, member.Account), -SizeOf(byAddress, member.Address), membership};
}

std::vector<SignedInSockets::Membership> SignedInSockets::Neighbours(const std::string& address,
                                                                     const std::string& account) const {
  std::vector<Membership> neighbours;
  for (const auto* groups : {&byAddress, &byAccount}) {
    const std::string& key = groups == &byAddress ? address : account;
    if (const auto found = groups->find(key); found != groups->end()) {
      neighbours.insert(neighbours.end(), found->second.begin(), found->second.end());
    }
  }
  std::ranges::sort(neighbours);
  neighbours.erase(std::unique(neighbours.begin(), neighbours.end()), neighbours.end());
  return neighbours;
}

void SignedInSockets::Unrank(const std::vector<Membership>& memberships) {
  for (const Membership membership : memberships) {
    ranking.erase(StandingOf(membership));
  }
}

void SignedInSockets::Rank(const std::vector<Membership>& memberships) {
  for (const Membership membership : memberships) {
    ranking.insert(StandingOf(membership));
  }
}

}  // namespace tarvo
