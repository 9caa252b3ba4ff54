/*
 * Keeps a password between runs as enciphered text. SavePassword stores the password and the time
 * under two settings; GetPassword deciphers both, and clears them unless both are readable and the
 * time is recent enough. Each Encrypt call draws its own salt and initial vector and puts them in
 * front of its output, where Decrypt finds them.
 */
#include "game/app/login/remembered_password.h"

#include <openssl/evp.h>

#include "base/encoding.h"
#include "engine/os/device.h"
#include "engine/os/stored_settings.h"
#include "engine/time/time.h"
#include "game/app/login/rijndael.h"

namespace tarvo {
namespace {

using Block = Rijndael::Block;

constexpr std::size_t BLOCK = Rijndael::SIZE;
constexpr int DerivationIterations = 1000;

std::string PassPhrase() {
  return Device::KeptSecret("pass_phrase");
}

std::string Generate256BitsOfRandomEntropy() {
  return SecureRandomBytes(BLOCK);
}

// The offset must leave a whole block: with fewer bytes the rest of the result would stay unset.
Block BlockAt(std::string_view bytes, std::size_t offset) {
  Block block;
  std::ranges::copy(bytes.substr(offset, BLOCK), block.begin());
  return block;
}

void Append(std::string& bytes, const Block& block) {
  bytes.append(block.begin(), block.end());
}

// The key depends on pass phrase, salt and iteration count alike, so changing DerivationIterations
// makes texts already stored unreadable.
Rijndael CipherFor(std::string_view passPhrase, const Block& salt) {
  Block key;
  if (!PKCS5_PBKDF2_HMAC_SHA1(passPhrase.data(), static_cast<int>(passPhrase.size()), salt.data(), BLOCK,
                              DerivationIterations, BLOCK, key.data())) {
    throw std::runtime_error("no key could be derived");
  }
  return Rijndael(key);
}

std::optional<std::string> ReadProtected(std::string_view key) {
  return RememberedPassword::Decrypt(StoredSettings::GetString(key), PassPhrase());
}

}  // namespace

std::string RememberedPassword::GetPassword() {
  if (StoredSettings::GetString(PW_TIMESTAMP_KEY).empty()) return {};
  const auto savedAt = DateTime::Parse(ReadProtected(PW_TIMESTAMP_KEY).value_or(""));
  const auto password = ReadProtected(PW_KEY);
  // Saved at 08:00 UTC, the password is returned up to and including 20:00 and erased after that.
  if (savedAt && password && Time::UtcNow() <= *savedAt + std::chrono::hours(PW_RESET_HOURS))
    return *password;
  ClearPassword();
  return {};
}

void RememberedPassword::SavePassword(std::string_view password) {
  StoredSettings::SetString(PW_KEY, Encrypt(password, PassPhrase()));
  StoredSettings::SetString(PW_TIMESTAMP_KEY, Encrypt(Time::UtcNow().ToString(), PassPhrase()));
}

void RememberedPassword::ClearPassword() {
  StoredSettings::SetString(PW_KEY, "");
  StoredSettings::SetString(PW_TIMESTAMP_KEY, "");
}

std::string RememberedPassword::Encrypt(std::string_view plainText, std::string_view passPhrase) {
  // From 1 to 32, never 0: 10 bytes of text get 22 bytes of value 22, and 32 get 32 more, so the
  // last byte always tells how many to remove.
  const std::size_t padding = BLOCK - plainText.size() % BLOCK;
  const std::string padded = std::string(plainText).append(padding, static_cast<char>(padding));

  // The salt and the initial vector. Each block is then chained to the one before it.
  std::string bytes = Generate256BitsOfRandomEntropy() + Generate256BitsOfRandomEntropy();
  const Rijndael cipher = CipherFor(passPhrase, BlockAt(bytes, 0));
  for (std::size_t offset = 0; offset < padded.size(); offset += BLOCK) {
    // The last block of bytes is the initial vector the first time, and afterwards the cipher
    // block just appended.
    Append(bytes, cipher.Encipher(BlockAt(padded, offset) ^ BlockAt(bytes, bytes.size() - BLOCK)));
  }
  return ToBase64(bytes);
}

std::optional<std::string> RememberedPassword::Decrypt(std::string_view protectedText,
                                                       std::string_view passPhrase) {
  constexpr std::size_t HEADER = 2 * BLOCK;
  const auto bytes = FromBase64(protectedText);
  // At least one block must follow the header, or padded would be empty when back() is called
  // below.
  if (!bytes || bytes->size() <= HEADER || bytes->size() % BLOCK != 0) return std::nullopt;

  const Rijndael cipher = CipherFor(passPhrase, BlockAt(*bytes, 0));
  std::string padded;
  for (std::size_t offset = HEADER; offset < bytes->size(); offset += BLOCK) {
    Append(padded, cipher.Decipher(BlockAt(*bytes, offset)) ^ BlockAt(*bytes, offset - BLOCK));
  }
  const std::size_t padding = static_cast<unsigned char>(padded.back());
  // Deciphering with another key usually leaves an ending that does not fit, which gives nullopt.
  if (padding == 0 || padding > BLOCK || !padded.ends_with(std::string(padding, padded.back())))
    return std::nullopt;
  return padded.substr(0, padded.size() - padding);
}

}  // namespace tarvo
