/*
 * Checks the room ticket that two friends work out from their ids, whichever of them is named
 * first.
 */
#include "core/rules/friend_ticket.h"

#include <gtest/gtest.h>

namespace tarvocore {
namespace {

TEST(FriendTicket, IsTheSameForBothFriendsAndWrapsAround) {
  struct Case {
    const char* name;
    const char* first;
    const char* second;
    std::int32_t ticket;
  };
  // The ids are joined, lower first, and hashed by ticket * 31 + byte: "abc" is (97 * 31 + 98) *
  // 31 + 99 = 96354.
  const Case cases[] = {
      {"the lower id comes first", "bc", "a", 96354},
      {"ids are ordered by their bytes", "a", "B", 66 * 31 + 97},
      {"equal ids are written twice", "ab", "ab", 2987010},
      {"no ids hash to nothing", "", "", 0},
      {"long ids wrap below zero", "5E1F0A2B3C4D6789", "0F9E8D7C6B5A4938", -543406876},
  };
  for (const auto& [name, first, second, ticket] : cases) {
    SCOPED_TRACE(name);
    EXPECT_EQ(GetFriendMatchRoomTicket(first, second), ticket);
    EXPECT_EQ(GetFriendMatchRoomTicket(second, first), ticket);
  }
}

}  // namespace
}  // namespace tarvocore
