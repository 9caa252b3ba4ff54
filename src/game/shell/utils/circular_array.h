#pragma once

#include <ranges>
#include <stdexcept>
#include <utility>
#include <vector>

namespace tarvo {

/// A ring of a fixed capacity. A wrong operation throws `std::logic_error` and changes nothing.
template <class T>
class CircularArray {
 public:
  CircularArray(int length, bool allowOverwrite) : AllowOverwrite(allowOverwrite) {
    if (length <= 0) throw std::logic_error("Array length must be greater than 0");
    items.resize(length);
  }

  /// The capacity.
  int Length() const { return static_cast<int>(items.size()); }
  /// One less than the number of items.
  int Range() const { return count - 1; }
  int Count() const { return count; }

  void Push(T item) {
    if (count == Length()) {
      if (!AllowOverwrite) throw std::logic_error("Array is full and does not allow overwriting");
      OffsetStart(1);
    }
    OffsetEnd(1);
    items[Slot(Range())] = std::move(item);
  }

  T PopFirst() {
    T item = std::exchange(items[HeldSlot(0)], T{});
    OffsetStart(1);
    return item;
  }

  T PopLast() {
    T item = std::exchange(items[HeldSlot(Range())], T{});
    OffsetEnd(-1);
    return item;
  }

  const T& PeekFirst() const { return items[HeldSlot(0)]; }
  const T& PeekLast() const { return items[HeldSlot(Range())]; }

  /// Counted from the first item, and bounded by the capacity.
  const T& ItemAtRelative(int index) const {
    if (index < 0 || index >= Length()) throw std::out_of_range("The index lies outside the array");
    return items[Slot(index)];
  }

  /// From the first item to the last.
  auto Items() const {
    return std::views::iota(0, count) |
           std::views::transform([this](int index) -> const T& { return ItemAtRelative(index); });
  }

  void OffsetStart(int i) {
    start = Slot(i);
    count -= i;
  }
  void OffsetEnd(int i) { count += i; }

  bool AllowOverwrite;

 private:
  int Slot(int index) const { return ((start + index) % Length() + Length()) % Length(); }
  int HeldSlot(int index) const {
    if (count <= 0) throw std::logic_error("Array is empty");
    return Slot(index);
  }

  std::vector<T> items;
  int start = 0;
  int count = 0;
};

}  // namespace tarvo
