/*
 * Logs the player in by device id, email, username or social account and brings the session up
 * afterwards. The login variants prepare a request and meet in SendLogin; success then passes
 * through reading the account data, remembering its linked ids, telling the caller, raising
 * onPlayerLogin and starting chat. An unknown username can instead lead to registration, which has
 * its own shorter chain. The code of the last login error is kept so that a temporary refusal can
 * be told from a lost connection.
 */
#include "base/log.h"
#include "base/strings.h"
#include "game/backend/analytics/tarvo_event.h"
#include "game/backend/player/play_fab_user_data.h"
#include "game/backend/session/chat_link.h"
#include "game/backend/session/play_fab_manager.h"
#include "game/shell/app_state.h"
#include "services/games_sign_in.h"
#include "services/launch_settings.h"

namespace tarvo {
namespace {

using enum LoginReturn;
using enum LoginStates;
using tarvocore::LoginResult;

// Only reported to analytics, once for each of the two currencies; the code here does not credit
// it.
constexpr int STARTING_GRANT = 100;

BackendErrorCallback FailLogin(std::string methodName, LoginCallback callback) {
  return PlayFabManager::LogErrorAs(std::move(methodName),
                                    [callback](const BackendError&) { CallIfSet(callback, LOGIN_FAILURE); });
}

// Differs from FailLogin only in how it logs: one Info line with the message, in place of
// LogErrorAs.
BackendErrorCallback FailLoginInOneLine(std::string method, LoginCallback callback) {
  return [method, callback](const BackendError& error) {
    Log::Info("Tarvo.PlayFabManager.{}. {}", method, error.Message);
    CallIfSet(callback, LOGIN_FAILURE);
  };
}

}  // namespace

// CreateAccount is true, so an unknown id opens a new account and still counts as a success. The
// old ids are cleared first, so a failed login does not leave the previous account's PlayFabId
// behind.
void PlayFabManager::LoginWithCustomId(const std::string& customId, LoginCallback callback) {
  ResetAccountInfo();
  PlayFabId.clear();
  SendLogin("LoginWithCustomId", Json::Object({{"CustomId", customId}, {"CreateAccount", true}}),
            LOGGED_IN_WITH_DEVICE_ID, callback, FailLoginInOneLine("LoginWithCustomId", callback));
}

void PlayFabManager::LoginWithDeviceId(LoginCallback callback) {
  LoginWithCustomId(AppState::DeviceId(), std::move(callback));
}

void PlayFabManager::LoginWithEmail(const std::string& email, const std::string& password,
                                    LoginCallback callback) {
  // Chat is taken down before the account changes; LoginToPhoton brings it up again with a token
  // fetched after the login.
  if (const auto chat = ChatLink::Get()) chat->Disconnect();
  PlayFabId.clear();
  SendLogin("LoginWithEmail", PasswordLogin("Email", email, password), LOGGED_IN_WITH_EMAIL, callback,
            FailLogin("LoginWithEmailAddress", callback));
}

void PlayFabManager::LoginWithUsername(const std::string& username, const std::string& password,
                                       LoginCallback callback, bool registerIfNotFound) {
  if (const auto chat = ChatLink::Get()) chat->Disconnect();
  PlayFabId.clear();
  // Kept apart from the login body because registration reuses it, and the device token that
  // PasswordLogin may add does not belong there.
  const Json credentials = Json::Object({{"Username", username}, {"Password", password}});
  const auto onError = [this, credentials, callback, registerIfNotFound](const BackendError& error) {
    if (registerIfNotFound && error.Code == BackendErrorCode::AccountNotFound) {
      return RegisterAndLogin(credentials, callback);
    }
    // FailLogin builds a handler, which is run at once with this error.
    FailLogin("LoginWithPlayFab", callback)(error);
  };
  SendLogin("LoginWithUsername", PasswordLogin("Username", username, password), LOGGED_IN_WITH_USERNAME,
            callback, WhileAlive(this, onError));
}

// The DeviceToken member is left out altogether when no token is stored. Tokens are stored by
// SendLogin and RegisterAndLogin from the backend's answers.
Json PlayFabManager::PasswordLogin(std::string_view nameKind, const std::string& name,
                                   const std::string& password) {
  Json credentials = Json::Object({{std::string(nameKind), name}, {"Password", password}});
  // A token of another account proves nothing there, and is replaced by that account's.
  if (std::string token = DeviceToken(); !token.empty()) credentials.Set("DeviceToken", std::move(token));
  return credentials;
}

void PlayFabManager::LoginWithSocialAccount(LoginCallback callback) {
  ResetAccountInfo();
  GamesSignIn::Current().Authenticate(WhileAlive(this, [this, callback](bool isSignedIn) {
    const std::string code = GamesSignIn::Current().GetServerAuthCode();
    // A sign-in that yields no auth code is a failure too, since the code is the only proof of
    // identity in the request.
    if (!isSignedIn || code.empty()) return CallIfSet(callback, LOGIN_FAILURE);
    SendLogin("LoginWithSocialAccount", Json::Object({{"ServerAuthCode", code}, {"CreateAccount", true}}),
              LOGGED_IN_WITH_SOCIAL_ACCOUNT, callback,
              FailLoginInOneLine("LoginWithSocialAccount", callback));
  }));
}

void PlayFabManager::SendLogin(std::string operation, Json body, LoginStates state, LoginCallback callback,
                               BackendErrorCallback onError) {
  // The custom id is copied out of the body here because the body is moved into the call below.
  // For logins without one it is not a string, and knownDevice keeps its earlier value.
  const auto onLogin = [this, customId = body["CustomId"], state, callback](const LoginResult& result) {
    if (customId.IsString()) knownDevice = {customId.AsString(), result.PlayFabId};
    if (!result.DeviceToken.empty()) SetDeviceToken(result.DeviceToken);
    LoginState = state;
    OnLoginSucess(result, callback);
  };
  // Cleared before sending, so that WasLoginRefusedForAMoment does not answer for an earlier
  // attempt.
  LastLoginError.reset();
  BackendClient::Current().Login(std::move(operation), std::move(body), WhileAlive(this, onLogin),
                                 NotingLoginError(std::move(onError)));
}

// Records the error before passing it on, so a login callback can already ask
// WasLoginRefusedForAMoment. An HttpCode of 0 stands for a call that got no answer.
BackendErrorCallback PlayFabManager::NotingLoginError(BackendErrorCallback onError) {
  return [this, onError = std::move(onError)](const BackendError& error) {
    LastLoginError = error.Code;
    wasLastLoginErrorAnswered = error.HttpCode != 0;
    CallIfSet(onError, error);
  };
}

// ServiceUnavailable with HttpCode 503 gives true, with HttpCode 0 false; TooManyAttempts gives
// true either way. With no error recorded both comparisons fail and the result is false.
bool PlayFabManager::WasLoginRefusedForAMoment() const {
  // A call that got no answer fails as unavailable too, and that is the connection.
  return LastLoginError == BackendErrorCode::TooManyAttempts ||
         (LastLoginError == BackendErrorCode::ServiceUnavailable && wasLastLoginErrorAnswered);
}

// PlayFabId is set before the account data is requested, and the caller hears of success only
// after that data has arrived. If it cannot be read, the login is reported as failed.
void PlayFabManager::OnLoginSucess(const LoginResult& result, LoginCallback callback) {
  PlayFabId = result.PlayFabId;
  const auto onAccountRead = [this, callback](const OptionalError& error) {
    if (error) return CallIfSet(callback, LOGIN_FAILURE);
    // Relies on GetData having filled UserAccountInfo when it reports no error. Done before the
    // callback, so the caller already sees the linked ids.
    RememberLinkedIds(*PlayFabUserData::instance()->UserAccountInfo);
    CallIfSet(callback, LOGIN_SUCCESS);
    onPlayerLogin();
    PlayFabUserData::instance()->CheckForLoginUpdates();
    LoginToPhoton();
  };
  PlayFabUserData::instance()->GetData(WhileAlive(this, onAccountRead), false);
}

void PlayFabManager::RememberLinkedIds(const tarvocore::AccountInfo& account) {
  mAccountInfoSocialId = account.SocialId;
  // The backend keeps only hashes of device ids and reports a substitute. Where this device's own id is known
  // to open the account, that id is kept instead, so that the two compare as equal.
  mAccountInfoCustomId = knownDevice.PlayFabId == account.PlayFabId ? knownDevice.CustomId : account.CustomId;
}

// Reached from LoginWithUsername when the name is unknown and registration was allowed. As with a
// login, the callback waits until the account data has been read.
void PlayFabManager::RegisterAndLogin(const Json& credentials, const LoginCallback& callback) {
  const auto onNamed = [this, callback](const OptionalError& error) {
    CallIfSet(callback, error ? LOGIN_FAILURE : LOGIN_SUCCESS);
    if (error) return;
    onPlayerLogin();
    // A new account is logged in as well, and so it chats from the first start.
    LoginToPhoton();
  };
  const auto onRegistered = [this, onNamed](const LoginResult& result) {
    PlayFabId = result.PlayFabId;
    if (!result.DeviceToken.empty()) SetDeviceToken(result.DeviceToken);
    for (const char* currency : {tarvocore::HardCurrencyPlayFabKey, tarvocore::SoftCurrencyPlayFabKey}) {
      TarvoEvent::instance()->LogReceivedInGameCurrency(currency, STARTING_GRANT, "NewPlayer", "NewPlayer");
    }
    PlayFabUserData::instance()->GetData(WhileAlive(this, onNamed), true);
  };
  Json body = credentials;
  // The credentials hold a username and a password but no email, so the requirement for both has
  // to be lifted.
  body.Set("RequireBothUsernameAndEmail", false);
  BackendClient::Current().Login("RegisterAccount", body, WhileAlive(this, onRegistered),
                                 NotingLoginError(FailLogin("RegisterPlayFabUser", callback)));
}

// The token comes first because FetchChatToken stores it in PhotonAuthentication before chat is
// initialised. Without a token neither chat nor its history is started; without a ChatLink the
// history is still fetched.
void PlayFabManager::LoginToPhoton() {
  FetchChatToken(WhileAlive(this, [this](bool isIssued) {
    if (!isIssued) return;
    if (const auto chat = ChatLink::Get()) chat->Init();
    GetChatHistory();
  }));
}

// Calls done without checking it, so it must not be empty. It gets true only after the token is
// stored, and false when the fetch fails.
void PlayFabManager::FetchChatToken(std::function<void(bool isIssued)> done) {
  const auto onToken = [this, done](const std::string& token) {
    PhotonAuthentication = token;
    done(true);
  };
  const auto onError = LogErrorAs("Photon Fail", [done](const BackendError&) { done(false); });
  BackendClient::Current().Fetch<std::string>(
      "GetChatToken", Json::Object({{"AppId", Trim(LaunchSettings::Current().ChatAppId)}}), "Token",
      WhileAlive(this, onToken), onError);
}

}  // namespace tarvo
