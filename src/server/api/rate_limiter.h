#pragma once

#include <chrono>
#include <mutex>
#include <string>
#include <unordered_map>

namespace tarvo {

/// Token buckets by key, such as a player or an address: each key may take `burst` at once and then
/// `perSecond` more each second. Safe on any thread. Memory follows the keys that were active lately, since a
/// key whose bucket has filled up again is forgotten.
class RateLimiter {
 public:
  using Clock = std::chrono::steady_clock;

  /// A `burst` of 0 lets everything through.
  RateLimiter(double burst, double perSecond);

  /// Takes one from the key's bucket. False, with nothing taken, when it is empty.
  bool TryTake(const std::string& key, Clock::time_point now = Clock::now()) {
    return Take(key, now) == Clock::duration::zero();
  }
  /// Takes one from the key's bucket and returns zero; or, with nothing taken when it is empty, the time
  /// until it holds one again.
  Clock::duration Take(const std::string& key, Clock::time_point now = Clock::now());
  /// Puts back one that was taken, for a request that another limit then refused.
  void GiveBack(const std::string& key, Clock::time_point now = Clock::now());
  /// Whether the key's bucket is full: it has taken nothing lately, or has got it all back.
  bool IsFull(const std::string& key, Clock::time_point now = Clock::now());

 private:
  struct Bucket {
    double Tokens = 0;
    Clock::time_point Time;
  };

  double TokensAt(const Bucket& bucket, Clock::time_point now) const;
  void ForgetFullBuckets(Clock::time_point now);

  const double burst;
  const double perSecond;
  std::mutex mutex;
  std::unordered_map<std::string, Bucket> buckets;
  std::size_t nextSweepSize;
};

/// The key under which an address is limited. An IPv6 address stands for its /64 network, since one
/// household or one host is given a whole one.
std::string AddressKey(const std::string& address);

}  // namespace tarvo
