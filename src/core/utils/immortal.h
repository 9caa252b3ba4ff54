#pragma once

namespace tarvocore {

/// The one T of the process, made on first use and never destroyed, so that objects with static storage can
/// still reach it from their destructors.
template <typename T>
T& Immortal() {
  static union Storage {
    T value;
    Storage() : value() {}
    ~Storage() {}
  } storage;
  return storage.value;
}

}  // namespace tarvocore
