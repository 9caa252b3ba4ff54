#include "core/data/constants.h"
#include "game/backend/analytics/tarvo_event.h"
#include "game/backend/player/play_fab_user_data.h"
#include "game/backend/player/stored_values.h"
#include "game/backend/session/play_fab_manager.h"
#include "game/shell/screens/ui_manager.h"
#include "game/shop/store.h"
#include "game/tutorial/tutorial_manager.h"

namespace tarvo {
namespace {

constexpr int CARDS_TAB = 0;
constexpr int CHESTS_TAB = 1;
constexpr int CURRENCY_TAB = 2;

struct ConversionResult {
  tarvocore::Reward AddedCurrencyReward;
  int SpentAmount = 0;
  std::string SpentCurrency;

  void Describe(Fields& fields) {
    fields.Required("AddedCurrencyReward", AddedCurrencyReward);
    fields.Required("SpentAmount", SpentAmount);
    fields.Required("SpentCurrency", SpentCurrency);
  }
};

struct ConversionTexts {
  std::string Title;
  std::string Offer;
  std::string Unaffordable;
};

ConversionTexts TextsFor(std::string_view currency) {
  if (currency == tarvocore::SoftCurrencyPlayFabKey) {
    return {"IDS_TARVO_D01_UI_SYSTEM_POPUP_HEADER_NOTENOUGHCURRENCY_COIN",
            "IDS_TARVO_D01_UI_SYSTEM_POPUP_DESC_NOTENOUGHCURRENCY_COIN_OFFER",
            "IDS_TARVO_D01_UI_SYSTEM_POPUP_DESC_NOTENOUGHCURRENCY_COIN"};
  }
  if (currency == tarvocore::TarvoCoinsPlayFabKey) {
    return {"IDS_TARVO_D01_UI_SYSTEM_POPUP_HEADER_TICKETREFILL",
            "IDS_TARVO_D01_UI_SYSTEM_POPUP_DESC_NOTENOUGHCURRENCY_TICKET_OFFER",
            "IDS_TARVO_D01_UI_SYSTEM_POPUP_DESC_TICKETREFILL"};
  }
  return {};
}

int ShopTabFor(const Store::ConversionRate& rate) {
  if (rate.Currency == tarvocore::SoftCurrencyPlayFabKey) return CURRENCY_TAB;
  return rate.PurchaseCurrency == tarvocore::HardCurrencyPlayFabKey ? CHESTS_TAB : CARDS_TAB;
}

void MirrorConversion(const ConversionResult& result) {
  const std::string source = "CurrencyConversion";
  const tarvocore::Reward& gained = result.AddedCurrencyReward;
  PlayFabUserData::instance()->AddAmountOfCurrency(result.SpentCurrency, -result.SpentAmount, true);
  PlayFabUserData::instance()->AddAmountOfCurrency(gained.RewardId, gained.Amount, true);
  TarvoEvent::instance()->LogReceivedInGameCurrency(gained.RewardId, gained.Amount, source, source);
  TarvoEvent::instance()->LogPurchaseItem(source, source, result.SpentCurrency, result.SpentAmount, "NotSet");
}

}  // namespace

void Store::ConversionRate::Describe(Fields& fields) {
  fields.Optional("Currency", Currency);
  fields.Optional("Amount", Amount);
  fields.Optional("Price", Price);
  fields.Optional("PurchaseCurrency", PurchaseCurrency);
  fields.Optional("IsPack", IsPack);
}

void Store::ShowConversionPopup(const std::string& conversionId, int conversionAmount, Action onSuccess,
                                Action onFail, Action onCancel) {
  const auto rates = PlayFabManager::instance()->GetTitleData<std::map<std::string, ConversionRate>>(
      tarvocore::Constants::CONVERSION_RATES_TITLE_DATA_NAME);
  if (!rates || !rates->contains(conversionId)) return CallIfSet(onFail);

  const ConversionRate& rate = rates->at(conversionId);
  const std::int64_t unit = std::max(rate.Amount, 1);
  ConvertAmount = rate.IsPack ? rate.Amount : conversionAmount;
  ConvertPrice = rate.IsPack
                     ? rate.Price
                     : static_cast<int>((std::int64_t{conversionAmount} * rate.Price + unit - 1) / unit);
  StartRoutine(
      OfferConversion(conversionId, rate, std::move(onSuccess), std::move(onFail), std::move(onCancel)));
}

Routine Store::OfferConversion(std::string conversionId, ConversionRate rate, Action onSuccess, Action onFail,
                               Action onCancel) {
  const ConversionTexts texts = TextsFor(rate.Currency);
  const Answer<> buy;
  const PopupRequest offer = {.Title = texts.Title,
                              .Message = UIManager::TranslateTerm(texts.Offer, this),
                              .CurrencyKey = rate.PurchaseCurrency,
                              .Cancel = ButtonAction{},
                              .Purchase = ButtonAction{std::to_string(ConvertPrice), buy}};
  co_await UIManager::RunGenericPopup(offer);
  if (!buy.HasArrived()) co_return CallIfSet(onCancel);
  if (PlayFabUserData::instance()->GetCurrencyValue(rate.PurchaseCurrency) >= ConvertPrice) {
    co_return ConvertCurrency(conversionId, onSuccess, onFail);
  }

  const Answer<> goToShop;
  const PopupRequest question = {.Title = texts.Title,
                                 .Message = texts.Unaffordable,
                                 .Accept = ButtonAction{"IDS_TARVO_D01_UI_SYSTEMS_BTN_YES", goToShop},
                                 .Cancel = ButtonAction{"IDS_TARVO_D01_UI_SYSTEMS_BTN_NO"}};
  co_await UIManager::RunGenericPopup(question);
  CallIfSet(onCancel);
  if (goToShop.HasArrived() && TutorialManager::instance()->HasCompletedMainTutorial())
    OpenShop(ShopTabFor(rate));
}

void Store::ConvertCurrency(const std::string& conversionId, Action onSuccess, Action onFail) {
  const auto onResult = [onSuccess, onFail](const Json& answer) {
    const auto result = TryFromJson<ConversionResult>(answer);
    if (result) MirrorConversion(*result);
    CallIfSet(result ? onSuccess : onFail);
  };
  BackendClient::Current().CallFunction(
      {"convertCurrency", Json::Object({{"ConversionId", conversionId}, {"Amount", ConvertAmount}})},
      WhileAlive(this, onResult), PlayFabManager::LogErrorAs("convertCurrency", IgnoringArguments(onFail)));
}

}  // namespace tarvo
