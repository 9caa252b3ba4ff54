#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace tarvo {

/// The password that the start-up log-in fills in again for twelve hours. It is kept in the stored settings,
/// enciphered with a pass phrase from a private file of the profile.
class RememberedPassword {
 public:
  static constexpr std::string_view PW_TIMESTAMP_KEY = "LoginDetails1";
  static constexpr std::string_view PW_KEY = "LoginDetails2";
  static constexpr int PW_RESET_HOURS = 12;

  /// Empty when there is none. One that is too old or unreadable is erased.
  static std::string GetPassword();
  static void SavePassword(std::string_view password);
  static void ClearPassword();

  /// Base64 of salt, initial vector and cipher text: Rijndael in CBC mode, with a key from PBKDF2.
  static std::string Encrypt(std::string_view plainText, std::string_view passPhrase);
  static std::optional<std::string> Decrypt(std::string_view protectedText, std::string_view passPhrase);
};

}  // namespace tarvo
