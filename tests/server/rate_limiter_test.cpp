/*
 * Checks a token bucket per key at moments the test passes in itself, so nothing sleeps, and the
 * key under which an address is counted.
 */
#include "server/api/rate_limiter.h"

#include <gtest/gtest.h>

namespace tarvo {
namespace {

using namespace std::chrono_literals;

TEST(RateLimiter, EachKeyTakesItsBurstAndThenItsRate) {
  RateLimiter limiter(3, 2);
  const RateLimiter::Clock::time_point start{};
  for (int taken = 0; taken < 3; ++taken)
    EXPECT_TRUE(limiter.TryTake("ana", start));
  EXPECT_FALSE(limiter.TryTake("ana", start));
  EXPECT_TRUE(limiter.TryTake("bea", start));
  // With 3 spent and 2 coming back each second, 400ms restores 0.8, and the missing 0.2 takes
  // another 0.1 seconds. The refused Take costs nothing, or the take at 500ms would fail.
  EXPECT_NEAR(std::chrono::duration<double>(limiter.Take("ana", start + 400ms)).count(), 0.1, 1e-6)
      << "refused, until the bucket holds one again";
  EXPECT_TRUE(limiter.TryTake("ana", start + 500ms));
  EXPECT_FALSE(limiter.TryTake("ana", start + 500ms));
  for (int taken = 0; taken < 3; ++taken)
    EXPECT_TRUE(limiter.TryTake("ana", start + 1h)) << "never more than the burst";
  EXPECT_FALSE(limiter.TryTake("ana", start + 1h));

  // A limiter made with zeros refuses nothing.
  RateLimiter off(0, 0);
  for (int taken = 0; taken < 100; ++taken)
    EXPECT_TRUE(off.TryTake("ana", start));
}

TEST(RateLimiter, KeysStayTrueWhileOldOnesAreForgotten) {
  RateLimiter limiter(1, 1);
  const RateLimiter::Clock::time_point start{};
  for (int key = 0; key < 100'000; ++key)
    ASSERT_TRUE(limiter.TryTake(std::to_string(key), start + std::chrono::seconds(key)));
  // The last key spent its only token at this same moment. Had it been forgotten, it would start
  // again with a full bucket and pass.
  EXPECT_FALSE(limiter.TryTake("99999", start + 99'999s)) << "a recent key is kept";
}

TEST(AddressKey, AnIpv6AddressStandsForItsNetwork) {
  const std::pair<const char*, const char*> cases[] = {
      {"127.0.0.1", "127.0.0.1"},
      {"::ffff:10.1.2.3", "10.1.2.3"},
      {"2001:db8:1:2:aaaa:bbbb:cccc:dddd", "2001:db8:1:2::/64"},
      {"2001:db8:1:2::1", "2001:db8:1:2::/64"},
      {"::1", "::/64"},
  };
  for (const auto& [address, key] : cases)
    EXPECT_EQ(AddressKey(address), key) << address;
}

}  // namespace
}  // namespace tarvo
