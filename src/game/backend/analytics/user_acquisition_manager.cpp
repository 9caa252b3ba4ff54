/*
 * Starts the attribution service and then the app-events service, and tells how many days away
 * make a returning player count as won back. That number is read from the title data through the
 * backend session and kept in `titleData` for later calls. What the app-events service answers
 * goes to the log and nowhere else.
 */
#include "game/backend/analytics/user_acquisition_manager.h"

#include "base/log.h"
#include "game/backend/session/play_fab_manager.h"

namespace tarvo {

const RegisterComponent<UserAcquisitionManager> REGISTRATION("UserAcquisitionManager");

void UserAcquisitionManager::Start() {
  AppsFlyerStart();
  FacebookStart();
}

int UserAcquisitionManager::ReEngageNumDays() {
  // Without a session nothing is kept, so a later call tries again; meanwhile the answer is the
  // struct's default, 30.
  if (const auto session = PlayFabManager::instance(); session && !titleData) {
    titleData = session->GetTitleData<UserAcquitision>(PlayFabManager::UserAcquisitionKey);
  }
  return titleData.value_or(UserAcquitision()).ReEngageNumDays;
}

void UserAcquisitionManager::AppsFlyerStart() {
  AttributionService::Start();
  AttributionService::RequestConversionData("StartUp");
}

void UserAcquisitionManager::FacebookStart() {
  AppEventsService::Init(FacebookOnInitComplete);
}

void UserAcquisitionManager::FacebookOnInitComplete() {
  Log::Info("Tarvo.UserAcquisitionManager.FacebookOnInitComplete. Success.");
}

void UserAcquisitionManager::FacebookLogin() {
  AppEventsService::LogInWithReadPermissions({"public_profile", "email", "user_friends"},
                                             FacebookHandleResult);
}

void UserAcquisitionManager::FacebookHandleResult(
    const std::optional<AppEventsService::LoginResult>& result) {
  // The first match wins: a result with an error is logged as an error even if it was also
  // cancelled. A successful login matches no branch and leaves no log line.
  if (!result) {
    Log::Warning("Facebook. Null Response");
  } else if (!result->Error.empty()) {
    Log::Error("Facebook. {}", result->Error);
  } else if (result->Cancelled) {
    Log::Warning("Facebook. Cancelled Response: {}", result->RawResult);
  } else if (result->RawResult.empty()) {
    Log::Warning("Facebook. Empty Response.");
  }
}

}  // namespace tarvo
