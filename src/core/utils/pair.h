#pragma once

#include <utility>

namespace tarvocore {

/// Two values that travel together: a board cell (x is the column, y the row), a size, a falling pair.
template <typename T, typename U>
struct Pair {
  T First{};
  U Second{};

  Pair() = default;
  Pair(T x, U y) : First(std::move(x)), Second(std::move(y)) {}

  T& x() { return First; }
  U& y() { return Second; }
  const T& x() const { return First; }
  const U& y() const { return Second; }

  bool operator==(const Pair&) const = default;
};

}  // namespace tarvocore
