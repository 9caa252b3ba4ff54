// The automatic log-in, and the games account.
#include "base/encoding.h"
#include "base/log.h"
#include "engine/os/device.h"
#include "engine/os/stored_settings.h"
#include "engine/os/web_request.h"
#include "game/app/boot/game_manager.h"
#include "game/app/login/login_screen.h"
#include "game/backend/player/play_fab_user_data.h"
#include "game/backend/session/play_fab_manager.h"
#include "game/content/build/watermark_manager.h"
#include "game/shell/network/connectivity_manager.h"
#include "game/shell/screens/ui_manager.h"
#include "services/games_sign_in.h"
#include "services/launch_settings.h"

namespace tarvo {
namespace {

using enum LoginReturn;

constexpr std::string_view EXTERNAL_ADDRESS_PATH = "/ip";

// The title id comes first, so each title keeps its own preference: with the title id "AB12" the
// key is "AB12LoginSelection".
std::string LoginPreferenceKey() {
  return LaunchSettings::Current().TitleId + "LoginSelection";
}

void ShowConnecting() {
  GameManager::ShowLoadingScreen(UIManager::TranslateTerm("IDS_TARVO_D01_UI_LOGIN_CONNECTING"));
}

// The address is empty when the request in ReportLogin has failed, and the user name is empty
// while there is no account information.
Json LoginTelemetry(const std::string& externalAddress) {
  const auto& account = PlayFabUserData::instance()->UserAccountInfo;
  const auto build = WatermarkManager::instance();
  const DeviceFacts& device = Device::Facts();
  return Json::Object({
      {"ExternalIp", externalAddress},
      {"Username", account ? account->Username : ""},
      {"ApplicationPlatform", EnumName(device.Platform)},
      {"InternalIp", Device::LocalAddress()},
      {"CL", build->CL()},
      {"VendorIdentifier", build->VendorIdentifier()},
      {"Destination", build->Destination()},
      {"Stream", build->Stream()},
      {"DeviceModel", device.Model},
      {"DeviceName", device.Name},
      {"DeviceType", static_cast<int>(device.Type)},
      // Only a digest: the identifier itself gives the device id, which opens the account.
      {"DeviceUniqueIdentifier", ToHex(Sha256(Device::UniqueIdentifier()))},
      {"OperatingSystem", device.OperatingSystem},
      {"SystemMemorySize", device.MemoryMegabytes},
      {"ProcessorType", device.Processor},
      {"GraphicsDeviceName", device.GraphicsDeviceName},
  });
}

}  // namespace

// Picks the way in, and the order of the tests is the rule: the connection, then a server that
// demands its own log-in, then remembered credentials, then a stored device preference, and last
// whatever account can be had. RetryLogin and the retry button of the failure popup come back
// here, so the choice is made afresh each time.
void GameManager::Login() {
  if (!IsInternetAvailable) {
    const auto connectivity = ConnectivityManager::instance();
    // Subscribed before the check is asked for, so that an early answer still finds its listener.
    connectivity->CallbackOnInternetCheckFinished.Subscribe(this, &GameManager::OnInternetCheckFinished);
    return connectivity->CheckIsInternetAvailable();
  }
  if (PlayFabManager::ServerRequiresLogin) return ShowMilestoneLogin();

  ShowConnecting();
  if (!PlayFabManager::Username().empty() && !PlayFabManager::Password().empty()) {
    LoginWithUsernameAndPassword();
  } else if (LoginPreference() == LOGIN_PREF_DEVICE) {
    LoginWithDeviceIdFinal();
  } else {
    LoginWithAnyAccount();
  }
}

// Unsubscribes first, because Login subscribes again whenever it has to check. Offline, it waits
// for a connection; RetryLogin then goes through Login, where the flag is still false, and so
// through another check before any log-in.
void GameManager::OnInternetCheckFinished() {
  const auto connectivity = ConnectivityManager::instance();
  connectivity->CallbackOnInternetCheckFinished.Unsubscribe(this);
  IsInternetAvailable = connectivity->IsConnected();
  if (IsInternetAvailable) return Login();
  connectivity->CallbackOnConnection.Subscribe(this, &GameManager::RetryLogin);
}

void GameManager::RetryLogin() {
  ConnectivityManager::instance()->CallbackOnConnection.Unsubscribe(this);
  Login();
}

void GameManager::ShowMilestoneLogin() {
  UIManager::instance()->ShowScreen<LoginScreen>(ScreenNames::Login, {true}, [this](LoginScreen& screen) {
    screen.onLoginSuccess.Subscribe(this, [this, &screen] {
      ShowConnecting();
      DownloadData();
      screen.Exit();
    });
  });
}

/// The games account if it can be had, and otherwise the device's.
void GameManager::LoginWithAnyAccount() {
  // A refused games log-in is not shown as a failure: the device account is tried next, and only
  // its refusal reaches the popup.
  const auto onSocialLogin = [this](LoginReturn result) {
    if (result != LOGIN_SUCCESS) return LoginWithDeviceIdFinal();
    LoginCallback(result);
    SetLoginPreferenceSocial();
  };
  // Data without a preference leads to the device account; no data, or data with a preference,
  // leads to the games log-in. A new player has neither, and so gets the games account first.
  const auto onDeviceData = [this, onSocialLogin](const std::optional<tarvocore::PlayerData>& data) {
    DevicePlayerData = data;
    // An account without a preference means that the settings were lost. The games log-in might make another.
    if (data && LoginPreference().empty()) return LoginWithDeviceIdFinal();
    LoginWithSocialAccount(onSocialLogin);
  };
  PlayFabManager::instance()->GetPlayerDataWithDeviceId(WhileAlive(this, onDeviceData));
}

// Reports failure at once when googlePlayGamesOk is false, which in LoginWithAnyAccount leads
// straight to the device account.
void GameManager::LoginWithSocialAccount(tarvo::LoginCallback callback) {
  if (!googlePlayGamesOk) return CallIfSet(callback, LOGIN_FAILURE);
  const auto onResult = [this, callback](LoginReturn result) {
    const auto session = PlayFabManager::instance();
    if (result == LOGIN_SUCCESS) mSocialId = GamesSignIn::Current().UserId();
    // An account that already has a custom id is not linked again. Otherwise the linking runs
    // beside the log-in: the callback below does not wait for it, and the linking's own callback
    // captures nothing, so it needs no WhileAlive.
    if (result == LOGIN_SUCCESS && session->AccountInfoCustomId().empty()) {
      session->LinkDeviceIdToAccountUntilSuccess([](LinkReturn link) {
        Log::Info("Tarvo.GameManager.LoginWithSocialAccount. Linking the device: {}", EnumName(link));
      });
    }
    CallIfSet(callback, result);
  };
  PlayFabManager::instance()->LoginWithSocialAccount(WhileAlive(this, onResult));
}

// The last resort of LoginWithAnyAccount, so a refusal here goes to the popup. The preference is
// stored on success alone; after that, Login comes straight here unless credentials are
// remembered.
void GameManager::LoginWithDeviceIdFinal() {
  PlayFabManager::instance()->LoginWithDeviceId(WhileAlive(this, [this](LoginReturn result) {
    LoginCallback(result);
    if (result == LOGIN_SUCCESS) SetLoginPreference(LOGIN_PREF_DEVICE);
  }));
}

void GameManager::LoginWithUsernameAndPassword() {
  // Remembered credentials that have stopped working must not lock the player out for good.
  const auto onResult = [this](LoginReturn result) {
    result == LOGIN_SUCCESS ? LoginCallback(result) : ShowLoginFailure(true);
  };
  PlayFabManager::instance()->LoginWithUsername(PlayFabManager::Username(), PlayFabManager::Password(),
                                                WhileAlive(this, onResult), true);
}

void GameManager::LoginCallback(LoginReturn result) {
  result == LOGIN_SUCCESS ? DownloadData() : ShowLoginFailure(false);
}

void GameManager::ShowLoginFailure(bool offersDeviceAccount) {
  // Not the connection: a bound of the server, such as that of new accounts in a minute, refused it.
  const bool isRefusedForAMoment = PlayFabManager::instance()->WasLoginRefusedForAMoment();
  PopupRequest popup{.Message = isRefusedForAMoment ? "IDS_TARVO_D01_UI_LOGIN_BUSY_MESSAGE"
                                                    : "IDS_TARVO_D01_UI_LOGIN_FAILED_MESSAGE",
                     .Accept = ButtonAction{"IDS_TARVO_D01_UI_SYSTEMS_BTN_RETRY"}};
  // Shared because both popup actions run after this method has returned: the cancel button sets
  // the flag and the closing reads it. Retry leaves it false, which leads to Login; the other
  // button makes it true, which leads to the device account.
  const auto choseDevice = std::make_shared<bool>(false);
  if (offersDeviceAccount) {
    popup.Cancel = ButtonAction{"IDS_TARVO_D01_UI_LOGIN_BTN_GUEST", [choseDevice] { *choseDevice = true; }};
  }
  // Only once it has closed, because a second failure could not be shown while it is open.
  popup.OnClose = WhileAlive(this, [this, choseDevice] {
    if (Engine::IsQuitting()) return;
    if (!*choseDevice) return Login();
    // Login shows the loading screen itself but LoginWithDeviceIdFinal does not, and it was hidden
    // for the popup.
    ShowConnecting();
    LoginWithDeviceIdFinal();
  });
  UIManager::instance()->HideLoadingScreen();
  UIManager::instance()->ShowGenericPopup(std::move(popup));
}

// The event is written even if the request failed, then with an empty address.
Routine GameManager::ReportLogin() {
  const auto request = WebRequest::Get(LaunchSettings::Current().UrlOf(EXTERNAL_ADDRESS_PATH));
  co_await Until([&] { return request->IsDone(); });
  PlayFabManager::instance()->WritePlayerEvent(PlayFabManager::PlayerTelemetryReportLogin,
                                               LoginTelemetry(request->Succeeded() ? request->Body() : ""));
}

std::string GameManager::LoginPreference() {
  return StoredSettings::GetString(LoginPreferenceKey());
}

void GameManager::SetLoginPreference(std::string_view preference) {
  StoredSettings::SetString(LoginPreferenceKey(), preference);
}

// Unlike SetLoginPreference alone, this also drops the games sign-in and marks the session as a
// device one.
void GameManager::SetLoginPreferenceDevice() {
  SignOut();
  PlayFabManager::instance()->SetLoginState(LoginStates::LOGGED_IN_WITH_DEVICE_ID);
  SetLoginPreference(LOGIN_PREF_DEVICE);
}

void GameManager::LinkSocialAccount(LinkCallback callback) const {
  if (!googlePlayGamesOk) return CallIfSet(callback, LinkReturn::LINK_ACCOUNT_ERROR);
  PlayFabManager::instance()->LinkSocialAccount(std::move(callback));
}

// Leaves the games account only; the stored preference and the PlayFab session are not touched
// here.
void GameManager::SignOut() {
  GamesSignIn::Current().SignOut();
}

void GameManager::OverwriteDeviceIdWithPlayFabCustomId() {
  SetDeviceId(PlayFabManager::instance()->AccountInfoCustomId());
}

}  // namespace tarvo
