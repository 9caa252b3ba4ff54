#pragma once

#include <algorithm>

#include "base/enum_names.h"

namespace tarvocore {

template <typename Map>
typename Map::mapped_type GetOrDefault(const Map& map, const typename Map::key_type& key,
                                       typename Map::mapped_type defaultValue = {}) {
  const auto found = map.find(key);
  return found == map.end() ? defaultValue : found->second;
}

namespace detail {

/// The value `steps` places on, going round. A value without a name counts as the last one.
template <typename Enum>
Enum StepEnum(Enum value, ptrdiff_t steps) {
  const auto entries = tarvo::EnumEntries<Enum>();
  const ptrdiff_t count = std::ssize(entries);
  const auto found = std::ranges::find(entries, static_cast<int>(value), &tarvo::EnumEntry::value);
  const ptrdiff_t index = std::min(found - entries.begin(), count - 1);
  return static_cast<Enum>(entries[(index + steps + count) % count].value);
}

}  // namespace detail

/// The enumeration's next value, and the first after the last.
template <typename Enum>
Enum Next(Enum value) {
  return detail::StepEnum(value, 1);
}

/// The enumeration's previous value, and the last before the first.
template <typename Enum>
Enum Prev(Enum value) {
  return detail::StepEnum(value, -1);
}

}  // namespace tarvocore
