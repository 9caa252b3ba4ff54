#pragma once

#include <algorithm>
#include <cstdint>
#include <string_view>

namespace tarvocore {

/// The room ticket that two friends work out for themselves, in either order. It is no secret: the battle
/// server seats only the two players whose ids make it. Ids are ASCII.
constexpr std::int32_t GetFriendMatchRoomTicket(std::string_view challengerId,
                                                std::string_view challengedPlayerId) {
  std::uint32_t hash = 0;
  for (const auto id :
       {std::min(challengerId, challengedPlayerId), std::max(challengerId, challengedPlayerId)}) {
    for (const unsigned char unit : id) {
      hash = hash * 31 + unit;
    }
  }
  return static_cast<std::int32_t>(hash);
}

static_assert(GetFriendMatchRoomTicket("bc", "a") == 96354);

}  // namespace tarvocore
