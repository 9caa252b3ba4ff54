#pragma once

// Bytes as text, and digests. Bytes are held in strings throughout.

#include <optional>
#include <string>
#include <string_view>

namespace tarvo {

/// Lower case.
std::string ToHex(std::string_view bytes);
std::string ToBase64(std::string_view bytes);
std::optional<std::string> FromBase64(std::string_view text);

/// Digests as raw bytes. MD5 is for names and formats only, never for trust.
std::string Md5(std::string_view bytes);
std::string Sha256(std::string_view bytes);

/// Unpredictable bytes, fit for keys, tokens and ids.
std::string SecureRandomBytes(std::size_t count);

}  // namespace tarvo
