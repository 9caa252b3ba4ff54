#pragma once

#include <string>
#include <string_view>

namespace tarvo {

/// Keeps secrets in the stored settings, enciphered (AES-256-GCM) with a key from a private file of the
/// profile, so that the settings alone give nothing away. Main thread only.
class CredentialStore {
 public:
  /// Empty when nothing is stored, or when it was altered or made with another key.
  static std::string Get(std::string_view settingsKey);
  static void Set(std::string_view settingsKey, std::string_view secret);
};

}  // namespace tarvo
