/*
 * Enciphers secrets on their way into the stored settings and deciphers them on the way back.
 * `Set` packs nonce, tag and enciphered text, in that order, into one Base64 value, and `Get` cuts
 * the same layout apart, so the two must change together. Both run through `Cipher`, which derives
 * the key anew on each call.
 */
#include "services/credential_store.h"

#include <openssl/evp.h>

#include <memory>
#include <optional>

#include "base/encoding.h"
#include "engine/os/device.h"
#include "engine/os/stored_settings.h"

namespace tarvo {
namespace {

constexpr std::string_view KEY_FILE = "credential_key";
// The default nonce length of GCM in OpenSSL, so `Cipher` never sets a length.
constexpr int NONCE_BYTES = 12;
constexpr int TAG_BYTES = 16;

enum class Direction { Decipher, Encipher };

unsigned char* Bytes(std::string& text) {
  return reinterpret_cast<unsigned char*>(text.data());
}

/// Enciphering writes `tag`, and deciphering checks it.
std::optional<std::string> Cipher(Direction direction, std::string text, std::string nonce,
                                  std::string& tag) {
  const std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)> owner(EVP_CIPHER_CTX_new(),
                                                                              EVP_CIPHER_CTX_free);
  EVP_CIPHER_CTX* context = owner.get();
  // The hash gives the 32 bytes that AES-256 needs, whatever the length of the kept secret.
  std::string key = Sha256(Device::KeptSecret(KEY_FILE));
  const bool enciphers = direction == Direction::Encipher;
  int length = 0;
  // The order matters: deciphering must set the tag before the final step, which checks it, and
  // enciphering can read the tag only after that step. GCM keeps the length of the text, so it is
  // worked on in place.
  const bool succeeded =
      EVP_CipherInit_ex(context, EVP_aes_256_gcm(), nullptr, Bytes(key), Bytes(nonce), enciphers) == 1 &&
      EVP_CipherUpdate(context, Bytes(text), &length, Bytes(text), static_cast<int>(text.size())) == 1 &&
      (enciphers || EVP_CIPHER_CTX_ctrl(context, EVP_CTRL_GCM_SET_TAG, TAG_BYTES, tag.data()) == 1) &&
      EVP_CipherFinal_ex(context, Bytes(text) + length, &length) == 1 &&
      (!enciphers || EVP_CIPHER_CTX_ctrl(context, EVP_CTRL_GCM_GET_TAG, TAG_BYTES, tag.data()) == 1);
  return succeeded ? std::optional(text) : std::nullopt;
}

}  // namespace

std::string CredentialStore::Get(std::string_view settingsKey) {
  const std::string stored = FromBase64(StoredSettings::GetString(settingsKey)).value_or("");
  // Anything under 12 + 16 = 28 bytes, including no value at all, would make `substr` throw below.
  if (stored.size() < NONCE_BYTES + TAG_BYTES) return {};
  std::string tag = stored.substr(NONCE_BYTES, TAG_BYTES);
  return Cipher(Direction::Decipher, stored.substr(NONCE_BYTES + TAG_BYTES), stored.substr(0, NONCE_BYTES),
                tag)
      .value_or("");
}

void CredentialStore::Set(std::string_view settingsKey, std::string_view secret) {
  // Fresh for each call, because GCM loses its protection when a nonce is repeated under one key.
  const std::string nonce = SecureRandomBytes(NONCE_BYTES);
  std::string tag(TAG_BYTES, '\0');
  // A failure throws here, before the stored value is replaced.
  const std::string enciphered = Cipher(Direction::Encipher, std::string(secret), nonce, tag).value();
  StoredSettings::SetString(settingsKey, ToBase64(nonce + tag + enciphered));
}

}  // namespace tarvo
