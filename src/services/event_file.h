#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <string_view>

namespace tarvo {

using EventAttributes = std::map<std::string, std::string>;

/// Where every report about the player ends: one JSON line each in a file of the profile, and nowhere else.
/// A full file replaces the one older file. A report that cannot be written is dropped. Main thread only.
class EventFile {
 public:
  static constexpr std::uintmax_t MAX_BYTES = 512 << 10;

  static std::filesystem::path Path();
  /// Writes `{"time", "service", "kind", "name", "attributes"}`.
  static void Append(std::string_view service, std::string_view kind, std::string_view name,
                     const EventAttributes& attributes = {});
};

}  // namespace tarvo
