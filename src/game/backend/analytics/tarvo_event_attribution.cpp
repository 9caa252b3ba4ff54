/*
 * Reports logins, match starts and purchases to AttributionService and AppEventsService, beside
 * the events for AnalyticsService. A purchase goes out first in the currency paid, then is
 * converted with the rates from the title data. When no rate is known, a separate event takes the
 * place of the converted purchase and checkout.
 */
#include <fmt/core.h>

#include "base/strings.h"
#include "game/backend/analytics/tarvo_event.h"
#include "game/backend/analytics/user_acquisition_manager.h"
#include "game/backend/game_data.h"
#include "game/backend/player/play_fab_user_data.h"
#include "game/backend/session/play_fab_manager.h"
#include "services/reporting.h"

namespace tarvo {
namespace {

/// How much of the currency one unit of the base currency buys; 0 when that is not known.
float RateOf(const std::string& currency) {
  using Rates = std::map<std::string, float>;
  const auto session = PlayFabManager::instance();
  // A missing session or missing title data gives an empty table. Looking up an absent key in this
  // local copy yields 0, which the caller takes as unknown. The table's keys must be in upper case
  // to be found.
  Rates rates = session ? session->GetTitleData<Rates>("CurrencyRates").value_or(Rates()) : Rates();
  return rates[ToUpper(currency)];
}

}  // namespace

void TarvoEvent::LogPlayFabLogin() {
  AttributionService::TrackEvent("af_app_started");
  const auto store = PlayFabUserData::instance();
  // Without an earlier login there is no gap to measure, so a first login is not a re-engagement.
  if (const auto previous = store->PreviousLoginTime()) {
    const auto days =
        std::chrono::duration_cast<std::chrono::days>(store->CurrentLoginTime() - *previous).count();
    const auto acquisition = UserAcquisitionManager::instance();
    // The gap is cut to whole days and must exceed the limit: with a limit of 7, a gap of 7 days
    // and 23 hours sends nothing, 8 days do. Without a manager, the limit is the default of
    // UserAcquitision.
    if (days > (acquisition ? acquisition->ReEngageNumDays() : UserAcquitision().ReEngageNumDays)) {
      AttributionService::TrackEvent("af_re_engage", {{"num_days", std::to_string(days)}});
    }
  }
  AppEventsService::ActivateApp();
}

void TarvoEvent::TrackGameStartAttribution() {
  Attributes values;
  if (GameData::Mode().CurrentGameMode == tarvocore::GameMode::PVEWorldTour) values["af_game"] = "pve";
  // Comes second, so that a two-player match overwrites the value set above. A mode that matches
  // neither test sends the event without af_game.
  if (GameData::Mode().IsTwoPlayerMatch()) {
    values["af_game"] = "pvp";
    AppEventsService::LogAppEvent("game_pvp_started");
  }
  AttributionService::TrackEvent("af_game_started", values);
}

void TarvoEvent::LogTutorialsCompleted() {
  AttributionService::TrackEvent("af_tutorial_completion");
  AppEventsService::LogAppEvent("tutorial_completion");
}

void TarvoEvent::LogPurchaseSuccess(Text item_id, Text currency, double price) {
  const std::string priceText = fmt::format("{}", price);
  const auto amount = static_cast<float>(price);
  LogTagEvent(TarvoEventType::TransactionSuccessful);
  AttributionService::TrackEvent(
      "af_purchase", {{"af_content_id", item_id}, {"af_currency", currency}, {"af_revenue", priceText}});
  AppEventsService::LogPurchase(amount, currency);

  const float rate = RateOf(currency);
  // Must stand before the division. The success tag, the attribution event and the app purchase
  // have already gone out by now.
  if (rate <= 0) return LogUnknownCurrencyPurchase(currency, item_id, priceText);
  // The rate is currency per base unit, so it divides: a price of 10 at a rate of 4 is 2.5 base
  // units, sent as 250 hundredths.
  const std::int64_t hundredths = std::llrint(amount / rate * 100);
  const Attributes attributes{{"BaseCurrency", currency}};
  AnalyticsService::TagPurchased(item_id, item_id, "", hundredths, attributes);
  AnalyticsService::TagCompletedCheckout(hundredths, 1, attributes);
}

void TarvoEvent::LogUnknownCurrencyPurchase(Text currencyCode, Text itemID, Text price) {
  AnalyticsService::TagEvent("UnknownCurrencyPurchase",
                             {{"Currency", currencyCode}, {"ItemID", itemID}, {"Price", price}});
}

}  // namespace tarvo
