/*
 * Keeps the cached currency balances and lets popups ask for them. Changes by an amount go through
 * SetCurrency, which matches the code's case, ignores unknown currencies and raises the change
 * event on request.
 */
#include "base/strings.h"
#include "game/backend/player/play_fab_user_data.h"
#include "game/shell/popups/generic_popup.h"

namespace tarvo {
namespace {

// The constant exists for its initializer, which installs the lookup with the other statics; the
// player data is fetched only when a popup asks.
[[maybe_unused]] const bool SHOWS_THE_BALANCES = [] {
  GenericPopup::Balance = [](const std::string& currencyCode) {
    return PlayFabUserData::instance()->GetCurrencyValue(currencyCode);
  };
  return true;
}();

}  // namespace

// VirtualCurrencies is searched by exact key, so other spellings are mapped first. An unknown code
// comes back unchanged.
std::string PlayFabUserData::MatchClientCurrencyCase(const std::string& currencyCode) {
  using namespace tarvocore;
  for (const char* code : {HardCurrencyPlayFabKey, SoftCurrencyPlayFabKey, TarvoCoinsPlayFabKey}) {
    if (EqualsIgnoreCase(currencyCode, code)) return code;
  }
  return currencyCode;
}

int PlayFabUserData::GetCurrencyValue(const std::string& currencyCode) const {
  const auto balance = VirtualCurrencies.find(currencyCode);
  return balance == VirtualCurrencies.end() ? 0 : balance->second;
}

void PlayFabUserData::UpdateCachedCurrencyValue(const std::string& currencyCode, int newValue) {
  // The test keeps operator[] from adding a new currency.
  if (VirtualCurrencies.contains(currencyCode)) VirtualCurrencies[currencyCode] = newValue;
}

void PlayFabUserData::AddAmountOfCurrency(const std::string& currencyCode, int amount, bool sendEvent) {
  // Added in 64 bits and capped: 2147483000 plus 1000 gives 2147483647 instead of overflowing. A
  // negative amount subtracts.
  const std::int64_t sum = std::int64_t{GetCurrencyValue(MatchClientCurrencyCase(currencyCode))} + amount;
  SetCurrency(currencyCode, static_cast<int>(std::min<std::int64_t>(sum, std::numeric_limits<int>::max())),
              sendEvent);
}

void PlayFabUserData::SetCurrency(const std::string& currencyCode, int amount, bool sendEvent) {
  const std::string code = MatchClientCurrencyCase(currencyCode);
  if (!VirtualCurrencies.contains(code)) return;
  VirtualCurrencies[code] = amount;
  if (sendEvent) onPlayerVirtualCurrencyChanged(code, amount);
}

}  // namespace tarvo
