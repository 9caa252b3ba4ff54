#pragma once

#include "game/shell/singleton.h"
#include "services/reporting.h"

namespace tarvo {

/// The title data "UserAcquisition".
struct UserAcquitision {
  /// A player who was away for longer counts as won back.
  int ReEngageNumDays = 30;

  void Describe(Fields& fields) { fields.Optional("ReEngageNumDays", ReEngageNumDays); }
};

/// Starts the attribution and the app-events service from the boot scene.
class UserAcquisitionManager : public Singleton<UserAcquisitionManager> {
 public:
  int ReEngageNumDays();

  /// For the developer screen. The outcome is only logged.
  void FacebookLogin();
  static void FacebookHandleResult(const std::optional<AppEventsService::LoginResult>& result);

 private:
  void Start() override;
  static void AppsFlyerStart();
  static void FacebookStart();
  static void FacebookOnInitComplete();

  std::optional<UserAcquitision> titleData;
};

}  // namespace tarvo
