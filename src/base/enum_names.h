#pragma once

// The names of a scoped enum's values, as the compiler spells them, so that no table repeats an enum.

#include <array>
#include <optional>
#include <span>
#include <string_view>
#include <type_traits>
#include <utility>

namespace tarvo {

/// Names are known for the values from -1 up to this one. Specialise it for an enum that goes higher.
template <class E>
inline constexpr int ENUM_MAX = 127;

struct EnumEntry {
  int value;
  std::string_view name;
};

namespace detail {

/// The signature ends in "Value = ns::Enum::Name]" for a named value and in "Value = (ns::Enum)7]" otherwise.
constexpr std::string_view NameInSignature(std::string_view signature) {
  const auto start = signature.find_last_of(":)");
  if (signature[start] == ')') return {};
  return signature.substr(start + 1, signature.size() - start - 2);
}

template <auto Value>
constexpr const char* Signature() {
  return __PRETTY_FUNCTION__;
}

template <class E, int... Index>
constexpr auto ProbeEnum(std::integer_sequence<int, Index...>) {
  constexpr std::string_view names[] = {NameInSignature(Signature<static_cast<E>(Index - 1)>())...};
  std::array<EnumEntry, (std::size_t{!names[Index].empty()} + ...)> entries{};
  auto next = entries.begin();
  for (const int index : {Index...}) {
    if (!names[index].empty()) *next++ = {static_cast<int>(static_cast<E>(index - 1)), names[index]};
  }
  return entries;
}

template <class E>
inline constexpr auto ENUM_ENTRIES = ProbeEnum<E>(std::make_integer_sequence<int, ENUM_MAX<E> + 2>());

}  // namespace detail

/// Every named value, ascending. Of two names for one value, the first counts.
template <class E>
requires std::is_enum_v<E>
constexpr std::span<const EnumEntry> EnumEntries() {
  return detail::ENUM_ENTRIES<E>;
}

/// Empty for a value that has no name.
template <class E>
constexpr std::string_view EnumName(E value) {
  for (const auto& entry : EnumEntries<E>()) {
    if (entry.value == static_cast<int>(value)) return entry.name;
  }
  return {};
}

template <class E>
constexpr std::optional<E> ParseEnum(std::string_view name) {
  for (const auto& entry : EnumEntries<E>()) {
    if (entry.name == name) return static_cast<E>(entry.value);
  }
  return std::nullopt;
}

}  // namespace tarvo
