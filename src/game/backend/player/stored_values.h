// Reading the texts that the backend and the device store. One that is damaged counts as missing.
#pragma once

#include "core/progression/backend_api.h"

namespace tarvo {

/// Nothing for a null, and for a value that is no `T`.
template <class T>
std::optional<T> TryFromJson(const Json& json) {
  try {
    return FromJson<std::optional<T>>(json);
  } catch (const JsonError&) {
    return std::nullopt;
  }
}

template <class T>
std::optional<T> ParseStored(std::string_view jsonText) {
  return TryFromJson<T>(Json::TryParse(jsonText).value_or(Json()));
}

inline std::optional<std::string> StoredText(const tarvocore::UserDataMap& data, std::string_view key) {
  const auto found = data.find(std::string(key));
  return found == data.end() ? std::nullopt : std::optional(found->second.Value);
}

template <class T>
std::optional<T> StoredRecord(const tarvocore::UserDataMap& data, std::string_view key) {
  return ParseStored<T>(StoredText(data, key).value_or(""));
}

}  // namespace tarvo
