// The account panel, and the choice between two players when the device and the games account differ.

#include <fmt/chrono.h>

#include "base/log.h"
#include "engine/assets/resources.h"
#include "engine/render/sprite.h"
#include "engine/text/label.h"
#include "engine/ui/controls/button.h"
#include "engine/ui/image.h"
#include "game/app/boot/game_manager.h"
#include "game/app/login/login_screen.h"
#include "game/app/settings/settings_screen.h"
#include "game/backend/game_data.h"
#include "game/backend/player/play_fab_user_data.h"
#include "game/backend/session/play_fab_manager.h"
#include "game/battle/character/character_loader.h"
#include "game/content/resource_constants.h"
#include "game/shell/guidance/tutorial_state.h"
#include "game/shell/screens/ui_manager.h"

namespace tarvo {
namespace {

using enum LoginStates;

/// For the games service to finish signing out.
constexpr float SIGN_OUT_SECONDS = 3;
/// What the loading screen says from the sign-out to the next log-in's end, as at start-up.
constexpr const char* CONNECTING_TERM = "IDS_TARVO_D01_UI_LOGIN_CONNECTING";
/// The panel's name for the games account.
constexpr std::string_view GAMES_SERVICE_TERM = "IDS_TARVO_D01_UI_ACCOUNT_CONNECTED";

void LogStep(std::string_view step) {
  Log::Info("Tarvo.SettingsScreen.Exposed_OnConnectionButton.{}", step);
}

/// "May 07, 2031 09:30 PM"
std::string LongDate(const std::string& stored) {
  const auto date = DateTime::Parse(stored);
  return date ? fmt::format("{:%B %d, %Y %I:%M %p}",
                            fmt::gmtime(static_cast<std::time_t>(date->UnixSeconds())))
              : "";
}

void ShowFailure() {
  UIManager::instance()->ShowMessagePopup(UIManager::TranslateTerm("IDS_TARVO_D01_UI_SETTINGS_ACCOUNT"),
                                          UIManager::TranslateTerm("IDS_TARVO_D01_UI_ACCOUNT_FAILED"),
                                          UIManager::TranslateTerm("IDS_TARVO_D01_UI_SYSTEMS_BTN_OK"));
}

}  // namespace

void SettingsScreen::PlayerInfoElements::Describe(Fields& fields) {
  fields.Required("DisplayName", DisplayName);
  fields.Required("LastLogin", LastLogin);
  fields.Required("Rank", Rank);
  fields.Required("RankIcon", RankIcon);
  fields.Required("RankPoints", RankPoints);
  fields.Required("Stats", Stats);
  fields.Required("SelectButton", SelectButton);
}

void SettingsScreen::UpdateAccountInfo() {
  const auto player = PlayFabUserData::instance();
  if (player->UserAccountInfo) DisplayName->SetText(player->UserAccountInfo->DisplayName);
  if (const auto* loadout = player->ActiveLoadout()) {
    CharacterLoader::LoadPortraitOfLook(loadout->MainCharacterID, loadout->MainCharacterSkinID,
                                        loadout->MainCharacterColorIndex, IconType::Selection,
                                        WhileAlive(this, [this](const auto& picture) {
                                          if (picture) Profile->SetSprite(picture);
                                        }));
  }
  UpdateConnectionInfo();
}

void SettingsScreen::UpdateConnectionInfo() {
  Log::Info("Tarvo.SettingsScreen.UpdateConnectionInfo. Set connectionInfoText.");
  // The games account of this machine is the game's own sign-in, so the panel gives it no platform's name.
  connectionInfoText->SetTerm(std::string(GAMES_SERVICE_TERM));
  Log::Info("Tarvo.SettingsScreen.UpdateConnectionInfo. Set connectionButton.");
  const LoginStates state = PlayFabManager::instance()->LoginState;
  connectionButton->SetInteractable(true);
  if (!GameManager::instance()->SocialAccountServicesOk()) {
    connectionButton->SetInteractable(false);
    connectionButtonText->SetTerm("IDS_TARVO_D01_UI_ACCOUNT_DISABLED");
  } else if (state == LOGGED_IN_WITH_SOCIAL_ACCOUNT) {
    connectionButtonText->SetTerm("IDS_TARVO_D01_UI_ACCOUNT_DISCONNECT");
  } else if (state == LOGGED_IN_WITH_DEVICE_ID) {
    connectionButtonText->SetTerm("IDS_TARVO_D01_UI_ACCOUNT_CONNECT");
  } else if (state != NOT_LOGGED_IN) {
    connectionButton->SetInteractable(false);
    connectionButtonText->SetTerm("IDS_TARVO_D01_UI_ACCOUNT_NOT_LOGGED_IN");
  }
}

void SettingsScreen::Exposed_OnConnectionButton() {
  LogStep("");
  const LoginStates state = PlayFabManager::instance()->LoginState;
  if (state == LOGGED_IN_WITH_SOCIAL_ACCOUNT) DisconnectSocialAccount();
  if (state == LOGGED_IN_WITH_DEVICE_ID) ConnectSocialAccount();
}

void SettingsScreen::ConnectSocialAccount() {
  LogStep(" LOGGED_IN_WITH_DEVICE_ID.");
  connectionButton->SetInteractable(false);
  if (!PlayFabManager::instance()->AccountInfoSocialId().empty()) {
    LogStep(" Connect. Valid AccountInfoSocialId - Login with Social Id.");
    GameManager::SetLoginPreferenceSocial();
    StartRoutine(SignOutWaitAndLogin());
    return;
  }

  LogStep(" Connect. Empty AccountInfoSocialId.");
  GameManager::instance()->LinkSocialAccount(WhileAlive(this, [this](LinkReturn result) {
    GameManager::SetLoginPreferenceSocial();
    if (result == LinkReturn::LINK_ACCOUNT_SUCCESS) {
      LogStep(" Connect - Link Social Id Succeeded.");
      PlayFabManager::instance()->SetLoginState(LOGGED_IN_WITH_SOCIAL_ACCOUNT);
      UpdateConnectionInfo();
    } else {
      Log::Info("Tarvo.SettingsScreen.ConnectSocialAccount. Connect - Link Failed - Login with Social Id.");
      StartRoutine(SignOutWaitAndLogin());
    }
  }));
}

void SettingsScreen::DisconnectSocialAccount() {
  LogStep(" LOGGED_IN_WITH_SOCIAL_ACCOUNT.");
  const auto backend = PlayFabManager::instance();
  const std::string& customId = backend->AccountInfoCustomId();
  const bool hasOwnPlayer = GameManager::instance()->DevicePlayerData && customId != GameManager::DeviceId();
  if (!customId.empty() && !hasOwnPlayer) {
    GameManager::OverwriteDeviceIdWithPlayFabCustomId();
    return ContinueAsDevice();
  }

  LogStep(" LOGGED_IN_WITH_SOCIAL_ACCOUNT. Valid AccountInfoCustomId. Different DeviceID. Ask User.");
  backend->GetPlayerData(WhileAlive(this, [this](const std::optional<tarvocore::PlayerData>& socialPlayer) {
    if (!socialPlayer) return ShowFailure();
    UpdateDisconnectAccountScreen(*socialPlayer);
    SwitchPanel(SettingPanelNames::DisconnectAccount);
  }));
}

void SettingsScreen::ContinueAsDevice() {
  GameManager::SetLoginPreferenceDevice();
  UpdateConnectionInfo();
}

void SettingsScreen::UpdateDisconnectAccountScreen(const tarvocore::PlayerData& socialPlayer) {
  UpdatePlayerInfoElements(socialPlayer, SocialPlayerInfo);
  UpdatePlayerInfoElements(GameManager::instance()->DevicePlayerData, DevicePlayerInfo);
}

void SettingsScreen::UpdatePlayerInfoElements(const std::optional<tarvocore::PlayerData>& data,
                                              PlayerInfoElements& card) {
  if (!data) return;
  const auto* rank = GameData::Ranks().GetById(data->UserRank);
  card.DisplayName->SetText(data->UserName);
  card.Stats->SetText(fmt::format("{0}: {1}\n{2}: {3}\n{4}: {5}", UIManager::TranslateTerm("WINS"),
                                  data->Wins, UIManager::TranslateTerm("GM"), data->HardCurrency,
                                  UIManager::TranslateTerm("GD"), data->SoftCurrency));
  card.Rank->SetText(UIManager::TranslateTerm(rank ? rank->Name : data->UserRank));
  card.RankPoints->SetText(std::to_string(data->RankPoints));
  card.LastLogin->SetText(LongDate(data->LastLogin));
  card.RankIcon->SetSprite(
      Resources::Load<Sprite>(std::string(ResourceConstants::RANK_ICONS_ROOT) + data->RankIcon));
  card.SelectButton->SetInteractable(true);
}

void SettingsScreen::LockChoice() {
  DevicePlayerInfo.SelectButton->SetInteractable(false);
  SocialPlayerInfo.SelectButton->SetInteractable(false);
}

void SettingsScreen::Exposed_DisconnectAccountLogin() {
  LockChoice();
  GameManager::SetLoginPreferenceDevice();
  StartRoutine(SignOutWaitAndLogin());
}

void SettingsScreen::Exposed_DisconnectAccountLose() {
  Log::Info("Tarvo.SettingsScreen.Exposed_DisconnectAccountLose.");
  LockChoice();
  PlayFabManager::instance()->LinkDeviceIdToAccountUntilSuccess(WhileAlive(this, [this](LinkReturn result) {
    if (result == LinkReturn::LINK_ACCOUNT_SUCCESS) {
      Log::Info("Tarvo.SettingsScreen.Exposed_DisconnectAccountLose. Link Device Id Succeeded.");
      ContinueAsDevice();
    } else {
      LogStep(" Disconnect - Link Device Id Failed.");
      ShowFailure();
    }
    GotoAccount();
  }));
}

Routine SettingsScreen::SignOutWaitAndLogin() {
  // Leaving now would end this routine, with the player signed out and not logged in again.
  backButton->SetInteractable(false);
  // The sign-out and the log-in after it take a while, and the screens between them have nothing to show.
  GameManager::ShowLoadingScreen(UIManager::TranslateTerm(CONNECTING_TERM));
  GameManager::SignOut();
  co_await Seconds(SIGN_OUT_SECONDS);
  if (const auto tutorial = TutorialState::instance()) tutorial->StopTutorial();
  Exit();
  GameManager::instance()->Login();
}

void SettingsScreen::ShowUpdateNameScreen() {
  UIManager::instance()->ShowScreen<LoginScreen>(
      ScreenNames::Login, {}, WhileAlive(this, [this](LoginScreen& login) {
        login.SwitchPanel(LoginPanelNames::ChangeName);
        login.OnChangeNameSuccess = WhileAlive(this, &SettingsScreen::OnNameChangeSuccess);
      }));
}

void SettingsScreen::OnNameChangeSuccess(const std::string& newName) {
  DisplayName->SetText(newName);
}

}  // namespace tarvo
