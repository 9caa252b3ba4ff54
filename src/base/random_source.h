#pragma once

#include <cstdint>
#include <iterator>
#include <utility>

namespace tarvo {

/// Where chance comes from. Not for secrets (see `SecureRandomBytes`), and for one thread at a time.
class RandomSource {
 public:
  virtual ~RandomSource() = default;

  /// From `min` up to but not including `max`; `min` when that range is empty.
  virtual int Range(int min, int max) = 0;
  /// From 0 up to but not including 1.
  virtual double Value() = 0;

  float Between(float min, float max) { return min + (max - min) * static_cast<float>(Value()); }

  /// An item of a list that is not empty.
  template <class List>
  const auto& Pick(const List& list) {
    return std::data(list)[Range(0, static_cast<int>(std::size(list)))];
  }

  template <class List>
  void Shuffle(List& list) {
    for (int count = static_cast<int>(std::size(list)); count > 1; --count) {
      std::swap(list[count - 1], list[Range(0, count)]);
    }
  }
};

/// Gives the same numbers for the same seed on every platform, from eight bytes of state.
class SeededRandom : public RandomSource {
 public:
  /// Seeded by the operating system.
  SeededRandom();
  explicit SeededRandom(std::uint64_t seed) : state(seed) {}

  int Range(int min, int max) override;
  double Value() override;

 private:
  std::uint64_t Next();

  std::uint64_t state;
};

}  // namespace tarvo
