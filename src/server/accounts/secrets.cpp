/*
 * Makes random secrets and ids, hashes and signs texts, and hashes and checks passwords, with
 * libsodium doing the cryptography. Random secrets get a fast hash, passwords get Argon2id. A
 * password check reads the settings and salt out of the stored text, repeats the hash with them
 * and compares the results, so that a shortage of memory can be told from a wrong password.
 */
#include "server/accounts/secrets.h"

#include <sodium.h>

#include <cerrno>
#include <cstdio>
#include <optional>
#include <stdexcept>

#include "base/encoding.h"
#include "base/strings.h"

namespace tarvo {
namespace {

constexpr std::size_t SECRET_BYTES = 32;
constexpr std::size_t ID_BYTES = 8;

void StartSodium() {
  // sodium_init gives 0 the first time and 1 when already started, so only a negative result is a
  // failure. The outcome is kept for the life of the process.
  static const bool started = sodium_init() >= 0;
  if (!started) throw std::runtime_error("the cryptography library could not start");
}

const unsigned char* BytesOf(std::string_view text) {
  return reinterpret_cast<const unsigned char*>(text.data());
}

/// What a stored password hash, "$argon2id$v=19$m=KB,t=PASSES,p=1$SALT$HASH", holds.
struct StoredHash {
  unsigned long long Passes = 0;
  std::size_t MemoryBytes = 0;
  std::string Salt;
  std::string Hash;
};

std::optional<std::string> FromUnpaddedBase64(std::string_view text) {
  // Decoded bytes are fewer than the characters they come from, so this is room enough: 22
  // characters give 16 bytes, and the string is then cut to that.
  std::string bytes(text.size(), '\0');
  std::size_t length = 0;
  // With no end pointer passed, the library refuses text that has anything undecodable after the
  // valid part.
  if (sodium_base642bin(reinterpret_cast<unsigned char*>(bytes.data()), bytes.size(), text.data(),
                        text.size(), nullptr, &length, nullptr,
                        sodium_base64_VARIANT_ORIGINAL_NO_PADDING) != 0) {
    return std::nullopt;
  }
  bytes.resize(length);
  return bytes;
}

std::optional<StoredHash> ReadStoredHash(const std::string& stored) {
  constexpr unsigned VERSION = 0x13;
  unsigned version = 0;
  unsigned memoryKb = 0;
  unsigned passes = 0;
  unsigned lanes = 0;
  int settingsEnd = 0;
  // The %n is not counted among the four results and is set only when everything before it
  // matched, so a zero settingsEnd shows that the last "$" is missing.
  if (std::sscanf(stored.c_str(), "$argon2id$v=%u$m=%u,t=%u,p=%u$%n", &version, &memoryKb, &passes, &lanes,
                  &settingsEnd) != 4 ||
      settingsEnd == 0 || version != VERSION || lanes != 1) {
    return std::nullopt;
  }
  const std::vector<std::string> parts = Split(std::string_view(stored).substr(settingsEnd), '$');
  if (parts.size() != 2) return std::nullopt;
  std::optional<std::string> salt = FromUnpaddedBase64(parts[0]);
  std::optional<std::string> hash = FromUnpaddedBase64(parts[1]);
  // The hashing call takes the salt as a bare pointer and reads a fixed number of bytes, so any
  // other size must stop here.
  if (!salt || !hash || salt->size() != crypto_pwhash_argon2id_SALTBYTES) return std::nullopt;
  // Memory is widened before it is multiplied: m=65536 becomes 67,108,864 bytes.
  return StoredHash{passes, std::size_t{memoryKb} * 1024, std::move(*salt), std::move(*hash)};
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
  // The HMAC call takes a key of fixed length, so a key of any length is first reduced to its
  // SHA-256 digest.
  std::string tag(crypto_auth_hmacsha256_BYTES, '\0');
  crypto_auth_hmacsha256(reinterpret_cast<unsigned char*>(tag.data()), BytesOf(text), text.size(),
                         BytesOf(Sha256(key)));
  return ToHex(tag);
}

bool SecretsMatch(std::string_view a, std::string_view b) {
  // The comparison takes a single length for both sides, so the sizes must be equal before it
  // runs.
  return a.size() == b.size() && sodium_memcmp(a.data(), b.data(), a.size()) == 0;
}

std::string HashPassword(std::string_view password) {
  StartSodium();
  char hash[crypto_pwhash_argon2id_STRBYTES];
  // Cleared first, so that ENOMEM seen after a failure comes from this call and not from an
  // earlier one.
  errno = 0;
  if (crypto_pwhash_argon2id_str(hash, password.data(), password.size(),
                                 crypto_pwhash_argon2id_OPSLIMIT_INTERACTIVE,
                                 crypto_pwhash_argon2id_MEMLIMIT_INTERACTIVE) != 0) {
    if (errno == ENOMEM) throw NoRoomForPasswordHash();
    throw std::runtime_error("a password could not be hashed");
  }
  return hash;
}

std::size_t PasswordHashBytes() {
  // The same limit that HashPassword passes, so the two must change together.
  return crypto_pwhash_argon2id_MEMLIMIT_INTERACTIVE;
}

bool PasswordMatches(const std::string& hash, std::string_view password) {
  StartSodium();
  // The library's own check takes a hash that found no room for a wrong password: so the password is hashed
  // here by the stored hash's settings and salt.
  const std::optional<StoredHash> stored = ReadStoredHash(hash);
  // A stored text that is not in the expected form is left to the library's own check.
  if (!stored) return crypto_pwhash_argon2id_str_verify(hash.c_str(), password.data(), password.size()) == 0;
  // The output length is taken from the stored hash, so the comparison at the end always gets
  // equal sizes.
  std::string computed(stored->Hash.size(), '\0');
  errno = 0;
  if (crypto_pwhash_argon2id(reinterpret_cast<unsigned char*>(computed.data()), computed.size(),
                             password.data(), password.size(), BytesOf(stored->Salt), stored->Passes,
                             stored->MemoryBytes, crypto_pwhash_argon2id_ALG_ARGON2ID13) != 0) {
    if (errno == ENOMEM) throw NoRoomForPasswordHash();
    return false;
  }
  return SecretsMatch(computed, stored->Hash);
}

}  // namespace tarvo
