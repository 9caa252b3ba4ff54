#pragma once

#include <optional>
#include <vector>

#include "core/progression/backend_api.h"
#include "game/shell/screens/tarvo_screen.h"

namespace tarvo {

class Button;
class Image;
class Label;

enum class SettingPanelNames {
  Main,
  Account,
  Credits,
  Legal,
  Support,
  TermsOfService,
  BlockedUsers,
  DisconnectAccount
};

/// The player's options and account, and the way to the credits and the help pages. It takes no options.
/// The account panels are in settings_screen_account.cpp.
class SettingsScreen : public TarvoScreen {
 public:
  void Describe(Fields& fields) override;
  void SetInteractable(bool isActive) override;
  void Unload() override;

  SettingPanelNames ActivePanel() const { return activePanel; }

  void ToggleAudioEffects();
  void ToggleBackgroundAudio();
  void ToggleMatchRequest();
  void ToggleNotifications();
  void ToggleColorBlindMode();
  void SwitchLanguage(int languageIndex);
  void Exposed_SetSwipeSensitivity(float value);
  void Exposed_SetDropSensitivityX(float value);
  void Exposed_SetDropSensitivityY(float value);
  void Exposed_SetSnapPadding(float value);
  /// Only counted: an account cannot be reset.
  void ResetAccount();

  void GotoMainSettings() { SwitchPanel(SettingPanelNames::Main); }
  void GotoAccount() { SwitchPanel(SettingPanelNames::Account); }
  void GotoCredits() { SwitchPanel(SettingPanelNames::Credits, /*asScreen=*/true); }
  void GotoLegal();
  void GotoTermsOfService();
  void GotoSupport();
  void GoBackToPreviousScreen();

  void UpdateAccountInfo();
  void UpdateConnectionInfo();
  /// Links this device's account to the games account, or gives that link up.
  void Exposed_OnConnectionButton();
  void ShowUpdateNameScreen();
  /// The choice between two players: keep this device's, or keep the games account's and lose the device's.
  void Exposed_DisconnectAccountLogin();
  void Exposed_DisconnectAccountLose();

 protected:
  Routine Init(ScreenOptions options) override;
  void OnAppPause(bool paused) override;

 private:
  struct PanelInfo {
    SettingPanelNames Name = SettingPanelNames::Main;
    /// A panel of this screen, or the template of another screen.
    Handle<Node> RefObject;

    void Describe(Fields& fields);
  };

  /// One player's card on the choice panel.
  struct PlayerInfoElements {
    Handle<Label> DisplayName;
    Handle<Label> LastLogin;
    Handle<Label> Rank;
    Handle<Image> RankIcon;
    Handle<Label> RankPoints;
    Handle<Label> Stats;
    Handle<Button> SelectButton;

    void Describe(Fields& fields);
  };

  void SwitchPanel(SettingPanelNames name, bool asScreen = false);
  void ReadHelpPageIds();
  static void SaveOptions();

  void ConnectSocialAccount();
  void DisconnectSocialAccount();
  void ContinueAsDevice();
  Routine SignOutWaitAndLogin();
  void UpdateDisconnectAccountScreen(const tarvocore::PlayerData& socialPlayer);
  static void UpdatePlayerInfoElements(const std::optional<tarvocore::PlayerData>& data,
                                       PlayerInfoElements& card);
  void LockChoice();
  void OnNameChangeSuccess(const std::string& newName);

  int TermsOfServiceHelpshiftId = 1;
  int PrivacyPolicyHelpshiftId = 1;
  std::vector<PanelInfo> Panels;
  Handle<Button> backButton;
  Handle<Label> DisplayName;
  Handle<Image> Profile;
  Handle<Button> changeNameButton;
  Handle<Label> connectionInfoText;
  Handle<Button> connectionButton;
  Handle<Label> connectionButtonText;
  PlayerInfoElements DevicePlayerInfo;
  PlayerInfoElements SocialPlayerInfo;
  /// Names the panel that is open.
  Handle<Label> headerTitle;
  SettingPanelNames activePanel = SettingPanelNames::Main;
};

}  // namespace tarvo
