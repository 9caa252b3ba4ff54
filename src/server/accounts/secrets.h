#pragma once

#include <cstddef>
#include <new>
#include <string>
#include <string_view>

namespace tarvo {

/// 256 unpredictable bits as text.
std::string NewSecret();
/// A random id of 16 hexadecimal digits.
std::string NewId();

/// What is stored in place of a ticket or a device id. These are too long to guess, so a fast hash serves.
std::string HashSecret(std::string_view secret);
/// A tag that only a holder of `key` can make for `text`.
std::string Sign(std::string_view key, std::string_view text);
/// Takes the same time wherever the two differ.
bool SecretsMatch(std::string_view a, std::string_view b);

/// There was no room in memory for a password's hash, as under a bound on the address space: there may be
/// in a moment.
class NoRoomForPasswordHash : public std::bad_alloc {
 public:
  const char* what() const noexcept override { return "there is not enough memory to hash a password"; }
};

/// Argon2id. Both are slow on purpose: call them outside any transaction. Both throw `NoRoomForPasswordHash`
/// when memory is short.
std::string HashPassword(std::string_view password);
bool PasswordMatches(const std::string& hash, std::string_view password);
/// The memory that one of them takes while it runs.
std::size_t PasswordHashBytes();

}  // namespace tarvo
