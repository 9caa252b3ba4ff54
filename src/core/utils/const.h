#pragma once

#include <utility>

namespace tarvocore {

/// Marks an argument as lent: the callee may read it during the call and must copy what it keeps.
template <typename T>
struct Const {
  const T Value;

  explicit Const(T value) : Value(std::move(value)) {}
};

}  // namespace tarvocore
