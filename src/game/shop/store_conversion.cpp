// The offer to buy missing currency with another.
#include "base/log.h"
#include "core/data/constants.h"
#include "game/backend/analytics/tarvo_event.h"
#include "game/backend/player/play_fab_user_data.h"
#include "game/backend/session/play_fab_manager.h"
#include "game/shell/guidance/tutorial_state.h"
#include "game/shell/screens/ui_manager.h"
#include "game/shop/shop_screen.h"
#include "game/shop/store.h"

namespace tarvo {
namespace {

// Text keys for one missing currency. OfferConversion translates Offer itself, with the store
// supplying the parameters, and hands the other two to the popup as they are.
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
  // Any other currency gets empty keys; OfferConversion checks Unaffordable for that and shows the
  // offer text again in its place.
  return {};
}

// The order of the tests matters: soft currency paid for with hard currency opens Currency, not
// Chests, because the currency being bought is looked at first.
ShopScreen::StoreTab ShopTabFor(const Store::ConversionRate& rate) {
  using enum ShopScreen::StoreTab;
  if (rate.Currency == tarvocore::SoftCurrencyPlayFabKey) return Currency;
  return rate.PurchaseCurrency == tarvocore::HardCurrencyPlayFabKey ? Chests : Cards;
}

}  // namespace

// Starts an offer, or refuses it by calling onFail at once. An accepted offer ends through
// onSuccess, onFail or onCancel, depending on the player's answer and the backend's.
void Store::ShowConversionPopup(const std::string& conversionId, int conversionAmount, Action onSuccess,
                                Action onFail, Action onCancel) {
  // The amount, the price and the callbacks are members shared by the whole conversion. A second
  // offer during a popup or a running request would overwrite those of the first, so it is turned
  // away before anything is stored.
  if (showingConversionPopup || IsTimeOutTimerActive) return CallIfSet(onFail);
  const auto rates = PlayFabManager::instance()->GetTitleData<std::map<std::string, ConversionRate>>(
      tarvocore::Constants::CONVERSION_RATES_TITLE_DATA_NAME);
  if (!rates || !rates->contains(conversionId)) {
    Log::Error("There is no conversion rate for \"{}\"", conversionId);
    return CallIfSet(onFail);
  }

  const ConversionRate& rate = rates->at(conversionId);
  // Both numbers must be set before the routine starts, because GetParameterValue reads them while
  // the offer text is being translated.
  ConvertAmount = rate.AmountFor(conversionAmount);
  ConvertPrice = rate.PriceFor(conversionAmount);
  OnConvertSuccess = std::move(onSuccess);
  OnConvertFail = std::move(onFail);
  showingConversionPopup = true;
  // The flag is raised before the routine starts, since the routine is what lowers it. The id and
  // the rate are passed by value: rate refers into the local rates, which is gone once this
  // function returns, while the routine goes on waiting for the popup.
  StartRoutine(OfferConversion(conversionId, rate, std::move(onCancel)));
}

// Fills the named parameters of the translated offer text from the conversion on offer. An unknown
// name gives nullopt.
std::optional<std::string> Store::GetParameterValue(const std::string& parameter) {
  if (parameter == "BUYAMOUNT") return std::to_string(ConvertAmount);
  if (parameter == "PRICE") return std::to_string(ConvertPrice);
  return std::nullopt;
}

// Asks once, and a second time only if the player agreed but cannot pay. The routine either hands
// over to ConvertCurrency or calls onCancel, never both.
Routine Store::OfferConversion(std::string conversionId, ConversionRate rate, Action onCancel) {
  const ConversionTexts texts = TextsFor(rate.Currency);
  const std::string price =
      GetValueWithVirtualCurrencyIcon(static_cast<float>(ConvertPrice), rate.PurchaseCurrency, true);
  const std::string offerText = UIManager::TranslateTerm(texts.Offer, this);
  // After the popup closes this tells a purchase from a cancel: it has arrived only if the
  // purchase button was used.
  const Answer<> buy;
  const PopupRequest offer = {.Title = texts.Title,
                              .Message = offerText,
                              .CurrencyKey = rate.PurchaseCurrency,
                              .Cancel = ButtonAction{},
                              .Purchase = ButtonAction{price, buy}};
  co_await UIManager::RunGenericPopup(offer);
  // The balance is read after the popup has closed, so currency gained meanwhile counts. An exact
  // balance is enough: at a price of 50, 50 passes and 49 leads to the second question.
  const bool canPay = PlayFabUserData::instance()->GetCurrencyValue(rate.PurchaseCurrency) >= ConvertPrice;
  if (buy.HasArrived() && canPay) {
    // The popup flag can go down here because ConvertCurrency starts the timeout timer, which then
    // takes over blocking further offers.
    showingConversionPopup = false;
    co_return ConvertCurrency(conversionId);
  }

  const Answer<> goToShop;
  if (buy.HasArrived()) {
    const PopupRequest question = {.Title = texts.Title,
                                   .Message = texts.Unaffordable.empty() ? offerText : texts.Unaffordable,
                                   .Accept = ButtonAction{"IDS_TARVO_D01_UI_SYSTEMS_BTN_YES", goToShop},
                                   .Cancel = ButtonAction{"IDS_TARVO_D01_UI_SYSTEMS_BTN_NO"}};
    co_await UIManager::RunGenericPopup(question);
  }
  // However the popups went, the caller must hear that nothing was bought.
  showingConversionPopup = false;
  // The caller hears of the cancel before the shop opens, so its own clean-up does not run on top
  // of the new screen.
  CallIfSet(onCancel);
  // Agreeing to visit the shop has no effect until the main tutorial is complete.
  if (goToShop.HasArrived() && TutorialState::instance()->HasCompletedMainTutorial())
    OpenShop(static_cast<int>(ShopTabFor(rate)));
}

// Sends the id and the amount to buy, but not the price; what was really spent comes back in the
// result. Without a purchase manager the conversion fails at once, so the caller still gets its
// onFail.
void Store::ConvertCurrency(const std::string& conversionId) {
  if (!purchaseManager) return OnConversionFailure();
  // Started before the request, so that a reply arriving at once finds the timer running and stops
  // it.
  StartPurchaseTimeout();
  purchaseManager->ConvertCurrency(conversionId, ConvertAmount,
                                   std::bind_front(&Store::OnConversionSuccess, this),
                                   [this](const auto&) { OnConversionFailure(); });
}

void Store::OnConversionSuccess(const PurchaseManager::ConversionResult& result) {
  CloseTimeOutPopup();
  const std::string source = "CurrencyConversion";
  const tarvocore::Reward& gained = result.AddedCurrencyReward;
  // The local balances follow the result, not the price shown in the popup. If 20 of one currency
  // bought 500 of another, the first changes by -20 and the second by +500.
  PlayFabUserData::instance()->AddAmountOfCurrency(result.SpentCurrency, -result.SpentAmount, true);
  PlayFabUserData::instance()->AddAmountOfCurrency(gained.RewardId, gained.Amount, true);
  TarvoEvent::instance()->LogReceivedInGameCurrency(gained.RewardId, gained.Amount, source, source);
  TarvoEvent::instance()->LogPurchaseItem(source, source, result.SpentCurrency, result.SpentAmount, "NotSet");
  // The member is emptied before the callback runs. The callback can therefore start another
  // conversion and store its own handler without having it wiped, and it cannot be called twice
  // for one purchase.
  CallIfSet(std::exchange(OnConvertSuccess, nullptr));
}

void Store::OnConversionFailure() {
  CloseTimeOutPopup();
  CallIfSet(std::exchange(OnConvertFail, nullptr));
}

// Shows nothing yet. UpdatePurchaseTimeout brings up the delay notice only if the reply takes
// longer than PURCHASE_TIMEOUT_TIME.
void Store::StartPurchaseTimeout() {
  PurchaseTimeOutTimer = PURCHASE_TIMEOUT_TIME;
  IsTimeOutTimerActive = true;
}

void Store::CloseTimeOutPopup() {
  IsTimeOutTimerActive = false;
  if (TarvoScreen* popup = UIManager::instance()->GetScreen(ScreenNames::PopupGenericMessage)) popup->Exit();
}

// Needs one call per frame, as each call takes off one frame's time. Running out does not cancel
// the request: the timer stays active, and keeps new conversions out, until a reply reaches
// CloseTimeOutPopup.
void Store::UpdatePurchaseTimeout() {
  if (!IsTimeOutTimerActive) return;
  PurchaseTimeOutTimer -= Time::DeltaTime();
  if (PurchaseTimeOutTimer > 0) return;
  // Asked for on every frame, so that it comes back if a change of screen takes it away.
  UIManager::instance()->ShowGenericPopup({.Title = "IDS_TARVO_D01_UI_SYSTEMS_TRANSACTION_DELAY_TITLE",
                                           .Message = "IDS_TARVO_D01_UI_SYSTEMS_TRANSACTION_DELAY_MESSAGE"});
}

}  // namespace tarvo
