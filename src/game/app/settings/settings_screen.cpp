#include "game/app/settings/settings_screen.h"

#include "base/log.h"
#include "engine/localization/localization.h"
#include "engine/os/device.h"
#include "engine/text/label.h"
#include "engine/ui/controls/button.h"
#include "engine/ui/image.h"
#include "game/app/boot/game_manager.h"
#include "game/backend/analytics/tarvo_event.h"
#include "game/backend/game_data.h"
#include "game/backend/player/game_options.h"
#include "game/backend/player/play_fab_user_data.h"
#include "game/backend/session/play_fab_manager.h"
#include "game/content/audio/audio_manager.h"
#include "game/content/resource_constants.h"
#include "game/home/support/helpshift_manager.h"
#include "game/shell/guidance/tutorial_state.h"
#include "game/shell/screens/ui_manager.h"

namespace tarvo {
namespace {

const RegisterComponent<SettingsScreen> REGISTRATION("SettingsScreen");

constexpr std::string_view SETTINGS_TITLE_TERM = "IDS_TARVO_D01_UI_SETTINGS_TITLE";
constexpr std::string_view ACCOUNT_TITLE_TERM = "IDS_TARVO_D01_UI_SETTINGS_ACCOUNT";

/// The help pages that hold the legal texts.
struct HelpshiftData {
  int PrivacyPolicyId = 1;
  int AndroidTermsOfServiceId = 1;
  int iOSTermsOfServiceId = 1;

  void Describe(Fields& fields) {
    fields.Optional("PrivacyPolicyId", PrivacyPolicyId);
    fields.Optional("AndroidTermsOfServiceId", AndroidTermsOfServiceId);
    fields.Optional("iOSTermsOfServiceId", iOSTermsOfServiceId);
  }
};

void Count(TarvoEventType event) {
  TarvoEvent::instance()->LogTagEvent(event);
}

}  // namespace

void SettingsScreen::PanelInfo::Describe(Fields& fields) {
  fields.Required("Name", Name);
  fields.Required("RefObject", RefObject);
}

void SettingsScreen::Describe(Fields& fields) {
  TarvoScreen::Describe(fields);
  fields.Required("Panels", Panels);
  fields.Required("backButton", backButton);
  fields.Required("DisplayName", DisplayName);
  fields.Required("Profile", Profile);
  fields.Required("changeNameButton", changeNameButton);
  fields.Required("connectionInfoText", connectionInfoText);
  fields.Optional("headerTitle", headerTitle);
  fields.Required("connectionButton", connectionButton);
  fields.Required("connectionButtonText", connectionButtonText);
  fields.Required("DevicePlayerInfo", DevicePlayerInfo);
  fields.Required("SocialPlayerInfo", SocialPlayerInfo);
  fields.Handler("ToggleAudioEffects", &SettingsScreen::ToggleAudioEffects);
  fields.Handler("ToggleBackgroundAudio", &SettingsScreen::ToggleBackgroundAudio);
  fields.Handler("ToggleMatchRequest", &SettingsScreen::ToggleMatchRequest);
  fields.Handler("ToggleNotifications", &SettingsScreen::ToggleNotifications);
  fields.Handler("ToggleColorBlindMode", &SettingsScreen::ToggleColorBlindMode);
  fields.Handler("SwitchLanguage", &SettingsScreen::SwitchLanguage);
  fields.Handler("Exposed_SetSwipeSensitivity", &SettingsScreen::Exposed_SetSwipeSensitivity);
  fields.Handler("Exposed_SetDropSensitivityX", &SettingsScreen::Exposed_SetDropSensitivityX);
  fields.Handler("Exposed_SetDropSensitivityY", &SettingsScreen::Exposed_SetDropSensitivityY);
  fields.Handler("Exposed_SetSnapPadding", &SettingsScreen::Exposed_SetSnapPadding);
  fields.Handler("ResetAccount", &SettingsScreen::ResetAccount);
  fields.Handler("GotoMainSettings", &SettingsScreen::GotoMainSettings);
  fields.Handler("GotoAccount", &SettingsScreen::GotoAccount);
  fields.Handler("GotoCredits", &SettingsScreen::GotoCredits);
  fields.Handler("GotoLegal", &SettingsScreen::GotoLegal);
  fields.Handler("GotoTermsOfService", &SettingsScreen::GotoTermsOfService);
  fields.Handler("GotoSupport", &SettingsScreen::GotoSupport);
  fields.Handler("GoBackToPreviousScreen", &SettingsScreen::GoBackToPreviousScreen);
  fields.Handler("Exposed_OnConnectionButton", &SettingsScreen::Exposed_OnConnectionButton);
  fields.Handler("ShowUpdateNameScreen", &SettingsScreen::ShowUpdateNameScreen);
  fields.Handler("Exposed_DisconnectAccountLogin", &SettingsScreen::Exposed_DisconnectAccountLogin);
  fields.Handler("Exposed_DisconnectAccountLose", &SettingsScreen::Exposed_DisconnectAccountLose);
}

Routine SettingsScreen::Init(ScreenOptions) {
  Log::Info("Tarvo.SettingsScreen.Init.");
  UpdateAccountInfo();
  ReadHelpPageIds();
  const auto tutorial = TutorialState::instance();
  changeNameButton->SetInteractable(!tutorial || !tutorial->IsRunningTutorial() ||
                                    tutorial->HasCompletedMainTutorial());
  backButton->SetInteractable(true);
  GotoMainSettings();
  co_return;
}

void SettingsScreen::ReadHelpPageIds() {
  const auto pages = PlayFabManager::instance()
                         ->GetTitleData<HelpshiftData>(tarvocore::Constants::HELPSHIFT_DATA_TITLE_DATA_NAME)
                         .value_or(HelpshiftData());
  PrivacyPolicyHelpshiftId = pages.PrivacyPolicyId;
  // A desktop has no terms of its own.
  const bool isIos = Device::Facts().Platform == Platform::iOS;
  TermsOfServiceHelpshiftId = isIos ? pages.iOSTermsOfServiceId : pages.AndroidTermsOfServiceId;
}

void SettingsScreen::SetInteractable(bool isActive) {
  if (isActive) UpdateAccountInfo();
  TarvoScreen::SetInteractable(isActive);
}

void SettingsScreen::Unload() {
  SaveOptions();
  TarvoScreen::Unload();
}

void SettingsScreen::OnAppPause(bool paused) {
  if (paused) SaveOptions();
}

void SettingsScreen::SaveOptions() {
  PlayFabUserData::instance()->UpdatePlayerInfo(tarvocore::Constants::USER_OPTIONS_KEY,
                                                ToJson(GameOptions::instance()->Options));
}

void SettingsScreen::SwitchPanel(SettingPanelNames name, bool asScreen) {
  Log::Info("Tarvo.SettingsScreen.SwitchPanel. {}", EnumName(name));
  for (const PanelInfo& panel : Panels) {
    auto* screen = panel.RefObject->Get<TarvoScreen>();
    if (asScreen && screen && panel.Name == name) UIManager::instance()->ShowScreen(*screen);
    if (!asScreen && !screen) panel.RefObject->SetActive(panel.Name == name);
  }
  if (asScreen) return;
  activePanel = name;
  const bool isAccount = name == SettingPanelNames::Account || name == SettingPanelNames::DisconnectAccount;
  if (headerTitle) headerTitle->SetTerm(std::string(isAccount ? ACCOUNT_TITLE_TERM : SETTINGS_TITLE_TERM));
}

void SettingsScreen::GoBackToPreviousScreen() {
  if (activePanel == SettingPanelNames::Main) return Exit();
  SwitchPanel(activePanel == SettingPanelNames::DisconnectAccount ? SettingPanelNames::Account
                                                                  : SettingPanelNames::Main);
}

void SettingsScreen::ToggleAudioEffects() {
  Count(TarvoEventType::SwitchSFX);
  AudioManager::instance()->ToggleSFX(!GameOptions::instance()->isAudioEffectOn());
}

void SettingsScreen::ToggleBackgroundAudio() {
  Count(TarvoEventType::SwitchAudio);
  AudioManager::instance()->ToggleMusic(!GameOptions::instance()->isBackgroundMusicOn());
}

void SettingsScreen::ToggleMatchRequest() {
  Count(TarvoEventType::SwitchMatchRequest);
  GameOptions::instance()->SetMatchRequest(!GameOptions::instance()->isMatchRequestOn());
}

void SettingsScreen::ToggleNotifications() {
  GameOptions::instance()->SetNotification(!GameOptions::instance()->isNotificationOn());
}

void SettingsScreen::ToggleColorBlindMode() {
  Count(TarvoEventType::SwitchColorBlindMode);
  const bool isOff = GameOptions::instance()->ColorBlindMode() == ColorBlindMode::Default;
  GameOptions::instance()->SetColorBlindMode(isOff ? ColorBlindMode::RedGreen : ColorBlindMode::Default);
}

void SettingsScreen::SwitchLanguage(int languageIndex) {
  Count(TarvoEventType::SwitchLanguage);
  Localization::SetLanguage(GameManager::instance()->SupportedLanguages().at(languageIndex));
  PlayFabUserData::instance()->CheckLanguage();
  AudioManager::instance()->PlayOneShot(ResourceConstants::AUDIO_BUTTONPRESS_GENERIC);
}

void SettingsScreen::Exposed_SetSwipeSensitivity(float value) {
  const auto& touch = GameData::TouchInput();
  GameOptions::instance()->SetInputSwipeSensitivity(
      glm::clamp(value, touch.SwipeMinSensitivity(), touch.SwipeMaxSensitivity()));
}

void SettingsScreen::Exposed_SetDropSensitivityX(float value) {
  GameOptions::instance()->SetInputDropSensitivityX(value);
}

void SettingsScreen::Exposed_SetDropSensitivityY(float value) {
  GameOptions::instance()->SetInputDropSensitivityY(value);
}

void SettingsScreen::Exposed_SetSnapPadding(float value) {
  GameOptions::instance()->SetInputSnapPadding(value);
}

void SettingsScreen::ResetAccount() {
  Count(TarvoEventType::ResetAccount);
}

void SettingsScreen::GotoLegal() {
  HelpshiftManager::instance()->ShowSingleFAQ(std::to_string(PrivacyPolicyHelpshiftId));
}

void SettingsScreen::GotoTermsOfService() {
  HelpshiftManager::instance()->ShowSingleFAQ(std::to_string(TermsOfServiceHelpshiftId));
}

void SettingsScreen::GotoSupport() {
  HelpshiftManager::instance()->ShowFAQs();
}

}  // namespace tarvo
