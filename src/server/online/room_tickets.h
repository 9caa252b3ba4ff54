#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <mutex>
#include <optional>
#include <string>

#include "base/clock.h"

namespace tarvo {

/// The ranked rooms that the match server has promised and the battle server has yet to open. Safe on any
/// thread.
class RoomTickets {
 public:
  using Players = std::array<std::string, 2>;

  explicit RoomTickets(const Clock& clock) : clock(clock) {}

  std::int32_t Issue(Players players, double lifetimeSeconds);
  /// To whom the ticket was issued, unless it has been used or forgotten.
  std::optional<Players> Find(std::int32_t ticket) const;
  void Use(std::int32_t ticket);
  void ForgetExpired();

 private:
  struct Promise {
    Players players;
    double expiry;
  };

  const Clock& clock;
  mutable std::mutex mutex;
  std::map<std::int32_t, Promise> promises;
};

}  // namespace tarvo
