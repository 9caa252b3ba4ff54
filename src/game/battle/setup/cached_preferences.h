#pragma once

#include <string>
#include <string_view>

namespace tarvo {

/// The battle's choices that are kept on this device.
class CachedPreferences {
 public:
  static constexpr std::string_view SELECTED_ARENA_KEY = "SelectedArena";

  /// The backend's default arena until one is stored.
  static std::string SelectedArena();
  static void SetSelectedArena(std::string_view arenaId);
};

}  // namespace tarvo
