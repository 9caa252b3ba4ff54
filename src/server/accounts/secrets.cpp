#include "server/accounts/secrets.h"

#include <sodium.h>

#include <stdexcept>

#include "base/encoding.h"
#include "base/strings.h"

namespace tarvo {
namespace {

constexpr std::size_t SECRET_BYTES = 32;
constexpr std::size_t ID_BYTES = 8;

void StartSodium() {
  static const bool started = sodium_init() >= 0;
  if (!started) throw std::runtime_error("the cryptography library could not start");
}

const unsigned char* BytesOf(std::string_view text) {
  return reinterpret_cast<const unsigned char*>(text.data());
}

}  // namespace

std::string NewSecret() {
  return ToHex(SecureRandomBytes(SECRET_BYTES));
}

std::string NewId() {
  return ToUpper(ToHex(SecureRandomBytes(ID_BYTES)));
}

std::string HashSecret(std::string_view secret) {
  return ToHex(Sha256(secret));
}

std::string Sign(std::string_view key, std::string_view text) {
  StartSodium();
  std::string tag(crypto_auth_hmacsha256_BYTES, '\0');
  crypto_auth_hmacsha256(reinterpret_cast<unsigned char*>(tag.data()), BytesOf(text), text.size(),
                         BytesOf(Sha256(key)));
  return ToHex(tag);
}

bool SecretsMatch(std::string_view a, std::string_view b) {
  return a.size() == b.size() && sodium_memcmp(a.data(), b.data(), a.size()) == 0;
}

std::string HashPassword(std::string_view password) {
  StartSodium();
  char hash[crypto_pwhash_argon2id_STRBYTES];
  if (crypto_pwhash_argon2id_str(hash, password.data(), password.size(),
                                 crypto_pwhash_argon2id_OPSLIMIT_INTERACTIVE,
                                 crypto_pwhash_argon2id_MEMLIMIT_INTERACTIVE) != 0) {
    throw std::runtime_error("there is not enough memory to hash a password");
  }
  return hash;
}

std::size_t PasswordHashBytes() {
  return crypto_pwhash_argon2id_MEMLIMIT_INTERACTIVE;
}

bool PasswordMatches(const std::string& hash, std::string_view password) {
  StartSodium();
  return crypto_pwhash_argon2id_str_verify(hash.c_str(), password.data(), password.size()) == 0;
}

}  // namespace tarvo
