#pragma once

#include <utility>

namespace tarvocore {

/// A box around one value, so that all who share the box see the value replaced.
template <typename V>
struct Ref {
  V Val;

  explicit Ref(V val) : Val(std::move(val)) {}

  void Set(V val) { Val = std::move(val); }
  operator const V&() const { return Val; }
};

}  // namespace tarvocore
