#pragma once

#include <any>
#include <concepts>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

namespace tarvo {

/// What the opener of a screen hands to its `Init`: a short list of values, each read back as the very type
/// it was given as. Any text is a `std::string`, and a component is passed as a `Handle`.
///     ui.ShowScreen(ScreenNames::PopupRankUp, {oldRank, newRank});
///     const int oldRank = options.Get<int>(0);
class ScreenOptions {
 public:
  struct Item {
    template <class T>
    requires(!std::convertible_to<T, std::string_view> && !std::same_as<T, ScreenOptions>) Item(T value)
        : Value(std::move(value)) {}
    Item(std::string text) : Value(std::move(text)) {}
    Item(std::string_view text) : Value(std::string(text)) {}
    Item(const char* text) : Value(std::string(text)) {}

    std::any Value;
  };

  ScreenOptions() = default;
  ScreenOptions(std::initializer_list<Item> values) : items(values) {}

  void Add(Item item) { items.push_back(std::move(item)); }

  int Count() const { return static_cast<int>(items.size()); }
  bool IsEmpty() const { return items.empty(); }

  /// Null when there is no such option, or it is of another type.
  template <class T>
  const T* Find(int index) const {
    return index >= 0 && index < Count() ? std::any_cast<T>(&items[index].Value) : nullptr;
  }

  /// Throws when there is no such option, or it is of another type.
  template <class T>
  const T& Get(int index) const {
    const T* value = Find<T>(index);
    if (!value) ThrowMismatch(index);
    return *value;
  }

  /// For an option that may be left off the end. One of another type still throws.
  template <class T>
  T GetOr(int index, T fallback) const {
    return index < Count() ? Get<T>(index) : fallback;
  }

 private:
  [[noreturn]] void ThrowMismatch(int index) const;

  std::vector<Item> items;
};

}  // namespace tarvo
