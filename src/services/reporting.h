// The three services that only receive reports. All of them write to the `EventFile`, and none ever fails.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "services/event_file.h"

namespace tarvo {

/// What players do.
class AnalyticsService {
 public:
  static void TagEvent(std::string_view name, const EventAttributes& attributes = {});
  static void TagScreen(std::string_view name);
  static void SetProfileAttribute(std::string_view name, const std::string& value);
  /// Prices are in hundredths of the base currency.
  static void TagPurchased(std::string_view itemName, const std::string& itemId, const std::string& itemType,
                           std::int64_t itemPrice, EventAttributes attributes);
  static void TagCompletedCheckout(std::int64_t totalPrice, int itemCount, EventAttributes attributes);
};

/// Where players come from, and whether they return.
class AttributionService {
 public:
  /// With the app id of the `LaunchSettings`. The keys there are secrets and are not written.
  static void Start();
  /// No campaign brought this install, so the receiver hears nothing.
  static void RequestConversionData(std::string_view receiver);
  static void TrackEvent(std::string_view name, const EventAttributes& values = {});
};

/// A social platform's app events.
class AppEventsService {
 public:
  struct LoginResult {
    std::string Error;
    bool Cancelled = false;
    std::string RawResult;
  };
  using LoginCallback = std::function<void(const std::optional<LoginResult>&)>;

  static void Init(const std::function<void()>& onInitComplete);
  static void ActivateApp();
  static void LogAppEvent(std::string_view name);
  static void LogPurchase(float amount, const std::string& currency);
  /// There is nobody to log in to: the next frame reports it as cancelled.
  static void LogInWithReadPermissions(const std::vector<std::string>& permissions, LoginCallback callback);
};

}  // namespace tarvo
