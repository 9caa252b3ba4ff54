#pragma once

#include <string>
#include <string_view>

namespace tarvo {

/// Small values that outlast the program, in one private file of the profile. Changes are written,
/// atomically, at the end of the frame. A value of another type than the one asked for reads as absent. Main
/// thread only.
class StoredSettings {
 public:
  static constexpr std::string_view FILE_NAME = "settings.json";

  static bool HasKey(std::string_view key);
  static int GetInt(std::string_view key, int fallback = 0);
  static float GetFloat(std::string_view key, float fallback = 0);
  static std::string GetString(std::string_view key, std::string_view fallback = {});

  static void SetInt(std::string_view key, int value);
  static void SetFloat(std::string_view key, float value);
  static void SetString(std::string_view key, std::string_view value);
  static void DeleteKey(std::string_view key);
  static void DeleteAll();

  /// Writes now. False, with a warning in the log, when that fails; the next change or call tries again.
  static bool Save();
};

}  // namespace tarvo
