/*
 * Turns requests about the player's own account into backend calls: linking a social account or
 * device id, adding or registering credentials, renaming, and reading a summary of the player.
 * Outcomes arrive through the callbacks passed in rather than as return values. The linked ids and
 * knownDevice set here are shared with the login code, which uses knownDevice to choose the custom
 * id it remembers.
 */
#include "game/backend/session/play_fab_manager.h"
#include "game/shell/app_state.h"
#include "services/games_sign_in.h"
#include "services/launch_settings.h"

namespace tarvo {
namespace {

using enum LinkReturn;

// One callback serves both ends: success reaches it as an empty error, and a failure is passed to
// it as it came.
void CallAndReport(std::string operation, const Json& body, const PlayFabCallback& callback) {
  BackendClient::Current().Call(
      std::move(operation), body, [callback](const Json&) { CallIfSet(callback, std::nullopt); }, callback);
}

// Two refusals get results of their own so that a caller can tell them apart; every other error
// code becomes LINK_ACCOUNT_ERROR.
LinkReturn SocialLinkResult(const OptionalError& error) {
  if (!error) return LINK_ACCOUNT_SUCCESS;
  if (error->Code == BackendErrorCode::LinkedAccountAlreadyClaimed) return LINK_ACCOUNT_ALREADY_CLAIMED;
  if (error->Code == BackendErrorCode::AccountAlreadyLinked) return LINK_ACCOUNT_ALREADY_LINKED;
  return LINK_ACCOUNT_ERROR;
}

}  // namespace

// Runs before a custom id or social login is sent, so that the previous account's ids are gone
// while the new login is pending. RememberLinkedIds fills both again.
void PlayFabManager::ResetAccountInfo() {
  mAccountInfoSocialId.clear();
  mAccountInfoCustomId.clear();
}

void PlayFabManager::LinkSocialAccount(LinkCallback callback) {
  GamesSignIn::Current().Authenticate([callback](bool isSignedIn) {
    if (!isSignedIn) return CallIfSet(callback, LINK_ACCOUNT_ERROR);
    CallAndReport("LinkSocialAccount",
                  Json::Object({{"ServerAuthCode", GamesSignIn::Current().GetServerAuthCode()}}),
                  [callback](const OptionalError& error) { CallIfSet(callback, SocialLinkResult(error)); });
  });
}

// Repeats while the backend answers that the id is already claimed, each time with a new random
// id. Any other error ends the attempts with LINK_ACCOUNT_ERROR, so finalCallback hears only of
// the last answer.
void PlayFabManager::LinkDeviceIdToAccountUntilSuccess(LinkCallback finalCallback) {
  const auto onAnswer = [this, finalCallback](const OptionalError& error) {
    if (error && error->Code == BackendErrorCode::LinkedIdentifierAlreadyClaimed) {
      // Must come before the retry, which reads AppState::DeviceId() again for its request.
      AppState::GenerateNewRandomDeviceId();
      return LinkDeviceIdToAccountUntilSuccess(finalCallback);
    }
    if (!error) mAccountInfoCustomId = AppState::DeviceId();
    CallIfSet(finalCallback, error ? LINK_ACCOUNT_ERROR : LINK_ACCOUNT_SUCCESS);
  };
  CallAndReport("LinkCustomId", Json::Object({{"CustomId", AppState::DeviceId()}}),
                WhileAlive(this, onAnswer));
}

void PlayFabManager::AddUsernamePasswordToAccount(const std::string& username, const std::string& email,
                                                  const std::string& password, PlayFabCallback callback) {
  CallAndReport("AddUsernamePassword",
                Json::Object({{"Username", username}, {"Email", email}, {"Password", password}}), callback);
}

void PlayFabManager::RegisterNewAccount(const std::string& username, const std::string& email,
                                        const std::string& password, PlayFabCallback callback) {
  CallAndReport("RegisterAccount",
                Json::Object({{"TitleId", LaunchSettings::Current().TitleId},
                              {"Username", username},
                              {"Email", email},
                              {"Password", password},
                              {"RequireBothUsernameAndEmail", true}}),
                callback);
}

void PlayFabManager::UpdateDisplayName(const std::string& name,
                                       std::function<void(const std::string&)> resultCallback,
                                       PlayFabCallback errorCallback) {
  // A bad name is answered here, with no backend call.
  if (!tarvocore::IsValidPlayerName(name)) {
    BackendError error;
    error.Code = BackendErrorCode::InvalidParams;
    error.Message = "A display name is 3 to 25 letters, digits or underscores";
    return CallIfSet(errorCallback, error);
  }
  BackendClient::Current().Fetch<std::string>("UpdateDisplayName", Json::Object({{"DisplayName", name}}),
                                              "DisplayName", resultCallback, errorCallback);
}

// Two calls in a row: the cloud function gives the summary, then the account lookup adds the
// social id. Only a failure of the first yields nullopt; if the second fails, the summary is still
// delivered, with an empty SocialAccountId.
void PlayFabManager::GetPlayerData(PlayerDataCallback callback) {
  const auto addSocialId = [this, callback](PlayerData summary) {
    summary.PlayFabId = PlayFabId;
    summary.SocialAccountId.clear();
    BackendClient::Current().Fetch<tarvocore::AccountInfo>(
        "GetAccountInfo", Json::Object({{"PlayFabId", PlayFabId}}), {},
        [summary, callback](const tarvocore::AccountInfo& account) mutable {
          summary.SocialAccountId = account.SocialId;
          CallIfSet(callback, summary);
        },
        [summary, callback](const BackendError&) { CallIfSet(callback, summary); });
  };
  BackendClient::Current().CallFunction<PlayerData>(
      {"getPlayerData"}, WhileAlive(this, addSocialId),
      LogErrorAs("ExecuteCloudScript - getPlayerData",
                 [callback](const BackendError&) { CallIfSet(callback, std::nullopt); }));
}

void PlayFabManager::GetPlayerDataWithDeviceId(PlayerDataCallback callback) {
  // Copied once, so that knownDevice pairs the account with the id that was sent, even if a new
  // device id is generated before the answer.
  const std::string deviceId = AppState::DeviceId();
  const auto onLogin = [this, deviceId, callback](const tarvocore::LoginResult& result) {
    knownDevice = {deviceId, result.PlayFabId};
    GetPlayerData(callback);
  };
  BackendClient::Current().Login(
      "LoginWithCustomId", Json::Object({{"CustomId", deviceId}, {"CreateAccount", false}}),
      WhileAlive(this, onLogin), [callback](const BackendError&) { CallIfSet(callback, std::nullopt); });
}

}  // namespace tarvo
