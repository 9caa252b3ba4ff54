#include "core/progression/backend_api.h"

#include <fmt/core.h>

#include <algorithm>

#include "base/encoding.h"

namespace tarvocore {

std::string ContentToken(std::string_view key, std::string_view path, std::int64_t expiry) {
  std::string token = tarvo::ToBase64(tarvo::Md5(fmt::format("{}/{}{}", key, path, expiry)));
  std::ranges::replace(token, '+', '-');
  std::ranges::replace(token, '/', '_');
  std::erase(token, '=');
  return token;
}

bool IsValidPlayerName(std::string_view name) {
  const auto isAllowed = [](char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
  };
  return name.size() >= MIN_NAME_LENGTH && name.size() <= MAX_NAME_LENGTH &&
         std::ranges::all_of(name, isAllowed);
}

}  // namespace tarvocore
