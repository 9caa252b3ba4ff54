/*
 * Limits how often a key may act, with buckets that refill by arithmetic whenever they are looked
 * at, not by a timer. One mutex guards the map, and a full bucket means the same as none, which
 * lets a sweep during `Take` drop idle keys.
 */
#include "server/api/rate_limiter.h"

#include <arpa/inet.h>

#include <algorithm>
#include <array>

namespace tarvo {
namespace {

constexpr std::size_t FIRST_SWEEP_SIZE = 4096;
constexpr std::size_t IPV6_HOST_BYTES = 8;
constexpr double NEVER_SECONDS = 24 * 60 * 60;

}  // namespace

RateLimiter::RateLimiter(double burst, double perSecond)
    : burst(burst), perSecond(perSecond), nextSweepSize(FIRST_SWEEP_SIZE) {}

RateLimiter::Clock::duration RateLimiter::Take(const std::string& key, Clock::time_point now) {
  if (burst <= 0) return {};
  const std::scoped_lock lock(mutex);
  // Sweeping must come before the insertion: a new bucket is full, so a later sweep would erase it
  // while it is in use.
  if (buckets.size() >= nextSweepSize) ForgetFullBuckets(now);
  const auto [entry, isNew] = buckets.try_emplace(key, Bucket{burst, now});
  Bucket& bucket = entry->second;
  // Refill first, since `TokensAt` measures from the old `Time`.
  bucket.Tokens = TokensAt(bucket, now);
  bucket.Time = now;
  if (bucket.Tokens < 1) {
    // A rate of 0 refills never; a burst of 1 or more is still a limit, so the wait is long but finite.
    const double seconds = perSecond > 0 ? (1 - bucket.Tokens) / perSecond : NEVER_SECONDS;
    // At least one tick, because `TryTake` reads zero as success.
    return std::max(std::chrono::ceil<Clock::duration>(std::chrono::duration<double>(seconds)),
                    Clock::duration(1));
  }
  bucket.Tokens -= 1;
  return {};
}

void RateLimiter::GiveBack(const std::string& key, Clock::time_point now) {
  const std::scoped_lock lock(mutex);
  const auto found = buckets.find(key);
  if (found == buckets.end()) return;
  found->second.Tokens = std::min(TokensAt(found->second, now) + 1, burst);
  found->second.Time = now;
}

bool RateLimiter::IsFull(const std::string& key, Clock::time_point now) {
  const std::scoped_lock lock(mutex);
  const auto found = buckets.find(key);
  return found == buckets.end() || TokensAt(found->second, now) >= burst;
}

double RateLimiter::TokensAt(const Bucket& bucket, Clock::time_point now) const {
  // Another thread may have stored a later time than this `now`; that counts as no time passed.
  const double elapsed = std::max(std::chrono::duration<double>(now - bucket.Time).count(), 0.0);
  return std::min(bucket.Tokens + elapsed * perSecond, burst);
}

void RateLimiter::ForgetFullBuckets(Clock::time_point now) {
  std::erase_if(buckets, [&](const auto& entry) { return TokensAt(entry.second, now) >= burst; });
  // With 5,000 keys left, the next sweep waits for 10,000.
  nextSweepSize = std::max(FIRST_SWEEP_SIZE, 2 * buckets.size());
}

std::string AddressKey(const std::string& address) {
  std::array<unsigned char, 16> bytes{};
  if (inet_pton(AF_INET6, address.c_str(), bytes.data()) != 1) return address;
  const bool isMappedIpv4 = address.starts_with("::ffff:") && address.find('.') != std::string::npos;
  // The upper half of every mapped address is zero, so without this all IPv4 callers would share
  // one /64 key.
  if (isMappedIpv4) return address.substr(address.rfind(':') + 1);
  std::fill(bytes.end() - IPV6_HOST_BYTES, bytes.end(), 0);
  std::array<char, INET6_ADDRSTRLEN> text{};
  inet_ntop(AF_INET6, bytes.data(), text.data(), text.size());
  return std::string(text.data()) + "/64";
}

}  // namespace tarvo
