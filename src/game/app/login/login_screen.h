#pragma once

#include "engine/localization/localization.h"
#include "game/backend/session/login_results.h"
#include "game/shell/screens/tarvo_screen.h"

namespace tarvo {

class Image;
class InputField;
class Label;
class TarvoButton;

enum class LoginPanelNames { Login, NewAccount, ChangeName, TutorialChangeName };

/// Four panels: logging in by user name or e-mail address, making an account, changing the display name, and
/// choosing one in the tutorial. It opens on the first; its opener calls `SwitchPanel` for another.
///
/// Options: optionally a bool. True makes it the log-in of start-up, which cannot be closed and remembers
/// what was typed.
class LoginScreen : public TarvoScreen, public ParameterProvider {
 public:
  static constexpr std::string_view NAME_KEY = "LoginName";

  void Describe(Fields& fields) override;
  void Unload() override;
  std::optional<std::string> GetParameterValue(const std::string& parameter) override;

  void SwitchPanel(LoginPanelNames panel);
  Node* GetPanel(LoginPanelNames panel) const;
  LoginPanelNames ActivePanel() const { return activePanel; }

  void LoginToPlayfab();
  void CreateNewAccount();
  void CloseLoginScreen();
  /// With what the active panel's name field holds.
  void Exposed_SetPlayerName();
  void ShowChangeNameHelpDialog() { tutorialChangeNameHelpTooltip->SetActive(true); }
  void HideChangeNameHelpDialog() { tutorialChangeNameHelpTooltip->SetActive(false); }
  void ResetInputFields();
  void ResetErrors();

  Event<> onLoginSuccess;
  std::function<void(const std::string&)> OnChangeNameSuccess;

 protected:
  Routine Init(ScreenOptions options) override;

 private:
  /// A panel and the controls that it has.
  struct PanelInfo {
    LoginPanelNames Name = LoginPanelNames::Login;
    Handle<Node> RefObject;
    Handle<InputField> Username;
    Handle<InputField> Password;
    Handle<InputField> Email;
    /// Of the two name panels: the rules, and the error that takes their place.
    Handle<Node> ConditionText;
    Handle<Label> ErrorText;

    void Describe(Fields& fields);
  };

  const PanelInfo* FindPanel(LoginPanelNames panel) const;
  /// Throws for a panel that the template lacks.
  const PanelInfo& Active() const;
  void ShowPlayer();

  void LoginCallback(LoginReturn result);
  void UpdateInfo();
  void AddAccountToPlayer(const std::string& name, const std::string& address, const std::string& secret);
  /// Ends the request, and shows an error beside its field or else calls `onSuccess`.
  PlayFabCallback RegistrationCallback(void (LoginScreen::*onSuccess)());
  void DisplayRegisterError(const tarvocore::BackendError& error);

  void ConfirmName(const std::string& name);
  void AdoptName();
  void ShowNameError(const OptionalError& error);
  void ClearNameError();

  std::vector<PanelInfo> Panels;
  Handle<Image> avatarImage;
  Handle<Label> playerName;
  Handle<Node> tutorialChangeNameHelpTooltip;
  Handle<Node> loginError;
  std::vector<Handle<TarvoButton>> disableOnMilestoneLogin;

  LoginPanelNames activePanel = LoginPanelNames::Login;
  bool isMilestoneLogin = false;
  /// Also while an account is being made, so that a second press does not ask twice.
  bool isLoggingIn = false;
  std::string successfulDisplayName;
};

}  // namespace tarvo
