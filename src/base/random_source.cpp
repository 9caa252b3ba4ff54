/*
 * Turns 64 bits of state into a repeatable stream: every draw advances the state, so the order of
 * calls decides which number each caller gets.
 */
#include "base/random_source.h"

#include <cstring>

#include "base/encoding.h"

namespace tarvo {

SeededRandom::SeededRandom() {
  std::memcpy(&state, SecureRandomBytes(sizeof state).data(), sizeof state);
}

int SeededRandom::Range(int min, int max) {
  if (max <= min) return min;
  // Widened first, because the span from `min` to `max` can exceed an int.
  const auto count = static_cast<std::uint64_t>(std::int64_t{max} - min);
  return static_cast<int>(min + static_cast<std::int64_t>(Next() % count));
}

double SeededRandom::Value() {
  // The top 53 bits fill a double's precision exactly, so nothing rounds up to 1.
  return static_cast<double>(Next() >> 11) * 0x1p-53;
}

// SplitMix64.
std::uint64_t SeededRandom::Next() {
  std::uint64_t bits = state += 0x9e3779b97f4a7c15;
  bits = (bits ^ (bits >> 30)) * 0xbf58476d1ce4e5b9;
  bits = (bits ^ (bits >> 27)) * 0x94d049bb133111eb;
  return bits ^ (bits >> 31);
}

}  // namespace tarvo
