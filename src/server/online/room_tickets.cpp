/*
 * Keeps each promised pair under a random ticket until it is used or swept out; expiry is checked
 * in the sweep alone, so an overdue ticket is still found until then.
 */
#include "server/online/room_tickets.h"

#include <cstring>

#include "base/encoding.h"

namespace tarvo {

std::int32_t RoomTickets::Issue(Players players, double lifetimeSeconds) {
  const std::lock_guard lock(mutex);
  std::int32_t ticket = 0;
  // Zero is drawn again because a search whose room ticket is 0 counts as not yet paired.
  while (ticket == 0 || promises.contains(ticket)) {
    std::memcpy(&ticket, SecureRandomBytes(sizeof ticket).data(), sizeof ticket);
  }
  promises[ticket] = {std::move(players), clock.Elapsed() + lifetimeSeconds};
  return ticket;
}

std::optional<RoomTickets::Players> RoomTickets::Find(std::int32_t ticket) const {
  const std::lock_guard lock(mutex);
  const auto found = promises.find(ticket);
  return found == promises.end() ? std::nullopt : std::optional(found->second.players);
}

void RoomTickets::Use(std::int32_t ticket) {
  const std::lock_guard lock(mutex);
  promises.erase(ticket);
}

void RoomTickets::ForgetExpired() {
  const std::lock_guard lock(mutex);
  std::erase_if(promises, [now = clock.Elapsed()](const auto& entry) { return entry.second.expiry < now; });
}

}  // namespace tarvo
