/*
 * Translates the calls of three reporting services into lines of the event file. The services keep
 * no state here: each method picks a service name, a kind and an event name, adds its values as
 * text attributes and hands them to `EventFile::Append`. Two methods also answer their caller, one
 * directly and one through the engine's mailbox.
 */
#include "services/reporting.h"

#include <fmt/core.h>

#include "base/strings.h"
#include "engine/scene/engine.h"
#include "engine/scene/mailbox.h"
#include "services/launch_settings.h"

namespace tarvo {
namespace {

// These names go into the "service" member of each line and tell the three sources apart in the
// shared file.
constexpr std::string_view ANALYTICS = "analytics";
constexpr std::string_view ATTRIBUTION = "attribution";
constexpr std::string_view APP_EVENTS = "app_events";

}  // namespace

void AnalyticsService::TagEvent(std::string_view name, const EventAttributes& attributes) {
  EventFile::Append(ANALYTICS, "event", name, attributes);
}

void AnalyticsService::TagScreen(std::string_view name) {
  EventFile::Append(ANALYTICS, "screen", name);
}

void AnalyticsService::SetProfileAttribute(std::string_view name, const std::string& value) {
  EventFile::Append(ANALYTICS, "profile", name, {{"Value", value}});
}

void AnalyticsService::TagPurchased(std::string_view itemName, const std::string& itemId,
                                    const std::string& itemType, std::int64_t itemPrice,
                                    EventAttributes attributes) {
  // `insert` keeps what is there: if the caller already passed an "ItemId", that value stays and
  // `itemId` is not recorded.
  attributes.insert({{"ItemId", itemId}, {"ItemType", itemType}, {"ItemPrice", std::to_string(itemPrice)}});
  EventFile::Append(ANALYTICS, "purchase", itemName, attributes);
}

void AnalyticsService::TagCompletedCheckout(std::int64_t totalPrice, int itemCount,
                                            EventAttributes attributes) {
  // As with a purchase, a "TotalPrice" or "ItemCount" from the caller takes precedence.
  attributes.insert({{"TotalPrice", std::to_string(totalPrice)}, {"ItemCount", std::to_string(itemCount)}});
  EventFile::Append(ANALYTICS, "checkout", "Checkout", attributes);
}

void AttributionService::Start() {
  // The app id serves as the event's name, so starts of different builds can be told apart.
  EventFile::Append(ATTRIBUTION, "start", LaunchSettings::Current().AppId);
}

void AttributionService::RequestConversionData(std::string_view receiver) {
  EventFile::Append(ATTRIBUTION, "conversion", receiver);
}

void AttributionService::TrackEvent(std::string_view name, const EventAttributes& values) {
  EventFile::Append(ATTRIBUTION, "event", name, values);
}

// `onInitComplete` runs before this returns, so the caller must be ready for it, and it must not
// be empty, since calling an empty function throws.
void AppEventsService::Init(const std::function<void()>& onInitComplete) {
  EventFile::Append(APP_EVENTS, "start", LaunchSettings::Current().AppId);
  onInitComplete();
}

void AppEventsService::ActivateApp() {
  EventFile::Append(APP_EVENTS, "activation", "ActivateApp");
}

void AppEventsService::LogAppEvent(std::string_view name) {
  EventFile::Append(APP_EVENTS, "event", name);
}

void AppEventsService::LogPurchase(float amount, const std::string& currency) {
  // Formatted as the shortest text that reads back as the same float: 4.99 becomes "4.99", where
  // `std::to_string` would give "4.990000".
  EventFile::Append(APP_EVENTS, "purchase", "Purchase",
                    {{"Amount", fmt::format("{}", amount)}, {"Currency", currency}});
}

// No log-in takes place: the request is recorded with its permissions joined by commas, and the
// answer is a cancellation without an error. The callback is moved into the posted task, so it
// outlives this call, and it must not be empty.
void AppEventsService::LogInWithReadPermissions(const std::vector<std::string>& permissions,
                                                LoginCallback callback) {
  EventFile::Append(APP_EVENTS, "login", "LogIn", {{"Permissions", Join(permissions, ",")}});
  Engine::GetMailbox()->Post([callback = std::move(callback)] {
    callback(LoginResult{.Error = {}, .Cancelled = true, .RawResult = "no social platform is connected"});
  });
}

}  // namespace tarvo
