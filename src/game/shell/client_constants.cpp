#include "game/shell/client_constants.h"

#include "base/encoding.h"
#include "base/strings.h"
#include "engine/os/device.h"
#include "engine/scene/engine.h"

namespace tarvo::ClientConstants {
namespace {

/// Accounts are keyed by ids in this alphabet: its order must never change.
constexpr std::u32string_view ALPHABET = U"0123456789abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZäÄ";
constexpr std::size_t GROUP_DIGITS = 3;
constexpr std::size_t GUID_BYTES = 16;

struct MultiplierRange {
  int Min = 1;
  int Max = 1;
};

/// Anything that is no hexadecimal digit counts as 0.
std::size_t ReadGroup(std::string_view digits) {
  std::size_t value = 0;
  for (const char digit : digits) {
    const std::size_t index = std::string_view("0123456789abcdef").find(digit);
    value = value * 16 + (index == std::string_view::npos ? 0 : index);
  }
  return value;
}

}  // namespace

int& MIN_ABILITY_POWER_GEM_MULTIPLIER() {
  return Engine::Service<MultiplierRange>().Min;
}

int& MAX_ABILITY_POWER_GEM_MULTIPLIER() {
  return Engine::Service<MultiplierRange>().Max;
}

std::string GetDeviceId() {
  return EncodeDeviceId(Device::UniqueIdentifier());
}

std::string GetRandomDeviceId() {
  return EncodeDeviceId(ToHex(SecureRandomBytes(GUID_BYTES)));
}

std::string EncodeDeviceId(std::string_view identifier) {
  const std::string digits = ReplaceAll(ToLower(identifier), "-", "");
  std::u32string id;
  for (std::size_t start = 0; start < digits.size(); start += GROUP_DIGITS) {
    const std::size_t value = ReadGroup(digits.substr(start, GROUP_DIGITS));
    const char32_t low = ALPHABET[value % ALPHABET.size()];
    const std::size_t high = value / ALPHABET.size();
    id += high == 0 ? std::u32string{U'0', low} : std::u32string{low, ALPHABET[high]};
  }
  return EncodeUtf8(id);
}

}  // namespace tarvo::ClientConstants
