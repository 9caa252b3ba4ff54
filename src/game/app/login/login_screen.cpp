/*
 * Sends what the active panel's fields hold to PlayFabManager and turns the answers into error
 * texts, popups or the end of the screen. SwitchPanel sets activePanel, and the requests and error
 * texts reach their controls through Active(), so the panel has to be chosen first.
 * isMilestoneLogin, set in Init, decides how a log-in or a new account goes on. Logging in and
 * registering share the isLoggingIn guard. A change of display name takes its own path, from
 * Exposed_SetPlayerName through ConfirmName to AdoptName.
 */
#include "game/app/login/login_screen.h"

#include "base/log.h"
#include "base/strings.h"
#include "engine/os/stored_settings.h"
#include "engine/text/label.h"
#include "engine/ui/controls/input_field.h"
#include "engine/ui/image.h"
#include "game/app/login/remembered_password.h"
#include "game/backend/analytics/tarvo_event.h"
#include "game/backend/player/play_fab_user_data.h"
#include "game/backend/session/play_fab_manager.h"
#include "game/battle/character/character_loader.h"
#include "game/shell/controls/tarvo_button.h"
#include "game/shell/screens/ui_manager.h"
#include "game/tutorial/actions/screen_actions.h"

namespace tarvo {
namespace {

using enum tarvocore::BackendErrorCode;

const RegisterComponent<LoginScreen> REGISTRATION("LoginScreen");

// The variable exists only so that the lambda runs during static initialisation and gives the
// tutorial its way to this screen. The reference cast throws std::bad_cast if another kind of
// screen is passed.
[[maybe_unused]] const bool GIVES_THE_TUTORIAL_ITS_NAME_PANEL = [] {
  ChoosePlayerNameTutorialAction::ShowNamePanel = [](TarvoScreen& login) {
    dynamic_cast<LoginScreen&>(login).SwitchPanel(LoginPanelNames::TutorialChangeName);
  };
  return true;
}();

Node* ErrorTextOf(const InputField* field) {
  return field ? field->TextViewport().Find("ErrorText") : nullptr;
}

void ShowErrorAt(const InputField* field, std::string term) {
  Node* text = ErrorTextOf(field);
  if (!text) return;
  text->Get<Label>()->SetTerm(std::move(term));
  text->SetActive(true);
}

const char* NameErrorTerm(tarvocore::BackendErrorCode code) {
  switch (code) {
    case ProfaneDisplayName:
      return "IDS_TARVO_D01_UI_LOGIN_POPUP_NAME_FAILED_PROFANITY_MESSAGE";
    case NameNotAvailable:
      return "IDS_TARVO_D01_UI_LOGIN_POPUP_NAME_FAILED_NAME_TAKEN_MESSAGE";
    case InvalidParams:
      return "IDS_TARVO_D01_UI_LOGIN_POPUP_NAME_FAILED_INVALID_CHAR_MESSAGE";
    default:
      return "IDS_TARVO_D01_UI_LOGIN_POPUP_NAME_FAILED_MESSAGE";
  }
}

}  // namespace

// LoginToPlayfab reads Password, and CreateNewAccount reads Password and Email, without a test, so
// a panel that calls them must have those fields.
void LoginScreen::PanelInfo::Describe(Fields& fields) {
  fields.Required("Name", Name);
  fields.Required("RefObject", RefObject);
  fields.Required("Username", Username);
  fields.Optional("Password", Password);
  fields.Optional("Email", Email);
  fields.Optional("ConditionText", ConditionText);
  fields.Optional("ErrorText", ErrorText);
}

void LoginScreen::Describe(Fields& fields) {
  TarvoScreen::Describe(fields);
  fields.Required("Panels", Panels);
  fields.Required("avatarImage", avatarImage);
  fields.Required("playerName", playerName);
  fields.Required("tutorialChangeNameHelpTooltip", tutorialChangeNameHelpTooltip);
  fields.Required("loginError", loginError);
  fields.Optional("disableOnMilestoneLogin", disableOnMilestoneLogin);
  fields.Handler("SwitchPanel", &LoginScreen::SwitchPanel);
  fields.Handler("LoginToPlayfab", &LoginScreen::LoginToPlayfab);
  fields.Handler("CreateNewAccount", &LoginScreen::CreateNewAccount);
  fields.Handler("CloseLoginScreen", &LoginScreen::CloseLoginScreen);
  fields.Handler("Exposed_SetPlayerName", &LoginScreen::Exposed_SetPlayerName);
  fields.Handler("ShowChangeNameHelpDialog", &LoginScreen::ShowChangeNameHelpDialog);
  fields.Handler("HideChangeNameHelpDialog", &LoginScreen::HideChangeNameHelpDialog);
}

Routine LoginScreen::Init(ScreenOptions options) {
  // No options, or a first one that is not a bool, mean an ordinary log-in; the second case is
  // also logged.
  const bool* isMilestone = options.Find<bool>(0);
  if (!options.IsEmpty() && !isMilestone) Log::Error("Wrong parameter sent to Login screen");
  isMilestoneLogin = isMilestone && *isMilestone;

  // Comes before the use of Active() below, which reads activePanel: a reused screen may still
  // hold the panel it was left on.
  SwitchPanel(LoginPanelNames::Login);
  // Set both ways, as the screen is reused: a start-up log-in disables the buttons and an ordinary
  // one enables them again.
  for (const auto& button : disableOnMilestoneLogin)
    button->SetInteractable(!isMilestoneLogin);
  if (isMilestoneLogin) {
    Active().Username->SetText(StoredSettings::GetString(NAME_KEY));
    Active().Password->SetText(RememberedPassword::GetPassword());
  }
  co_await NextFrame();
}

void LoginScreen::Unload() {
  ResetErrors();
  ResetInputFields();  // The screen is reused, and must not show a password to whoever opens it next.
  TarvoScreen::Unload();
}

void LoginScreen::CloseLoginScreen() {
  if (!isMilestoneLogin) Exit();
}

std::optional<std::string> LoginScreen::GetParameterValue(const std::string& parameter) {
  return parameter == "USERNAME" ? successfulDisplayName : "";
}

// The panels

void LoginScreen::SwitchPanel(LoginPanelNames panel) {
  activePanel = panel;
  // Also puts the panels back to showing their rules and not their error, so a refused name does
  // not outlast a change of panel. What was typed stays.
  for (const PanelInfo& info : Panels) {
    info.RefObject->SetActive(info.Name == panel);
    if (info.ConditionText) info.ConditionText->SetActive(true);
    if (info.ErrorText) info.ErrorText->GetNode().Parent()->SetActive(false);
  }
  if (panel == LoginPanelNames::ChangeName) ShowPlayer();
}

const LoginScreen::PanelInfo* LoginScreen::FindPanel(LoginPanelNames panel) const {
  const auto found = std::ranges::find(Panels, panel, &PanelInfo::Name);
  return found == Panels.end() ? nullptr : &*found;
}

Node* LoginScreen::GetPanel(LoginPanelNames panel) const {
  const PanelInfo* info = FindPanel(panel);
  return info ? info->RefObject.Get() : nullptr;
}

const LoginScreen::PanelInfo& LoginScreen::Active() const {
  const PanelInfo* info = FindPanel(activePanel);
  if (!info) throw std::logic_error(fmt::format("there is no panel {}", EnumName(activePanel)));
  return *info;
}

void LoginScreen::ShowPlayer() {
  const auto player = PlayFabUserData::instance();
  // UserAccountInfo must hold a value before the ChangeName panel is opened.
  playerName->SetText(player->UserAccountInfo.value().DisplayName);
  // Without an active loadout the image stays as it was.
  if (const auto* loadout = player->ActiveLoadout()) {
    CharacterLoader::LoadPortraitOfLook(
        loadout->MainCharacterID, loadout->MainCharacterSkinID, loadout->MainCharacterColorIndex,
        IconType::Selection,
        WhileAlive(this, [this](std::shared_ptr<Sprite> icon) { avatarImage->SetSprite(icon); }));
  }
}

// Covers all panels, not just the active one, since text stays in a panel when another is shown.
void LoginScreen::ResetInputFields() {
  for (const PanelInfo& panel : Panels) {
    for (InputField* field : {panel.Username, panel.Password, panel.Email}) {
      if (field) field->SetText("");
    }
  }
}

void LoginScreen::ResetErrors() {
  loginError->SetActive(false);
  for (const PanelInfo& panel : Panels) {
    for (const InputField* field : {panel.Username, panel.Password, panel.Email}) {
      if (Node* text = ErrorTextOf(field)) text->SetActive(false);
    }
  }
}

// Logging in

void LoginScreen::LoginToPlayfab() {
  // exchange sets the flag and returns its old value, so a press during a running request ends
  // here. The answer clears it.
  if (std::exchange(isLoggingIn, true)) return;
  ResetErrors();
  const std::string name = Active().Username->Text();
  const std::string secret = Active().Password->Text();
  // Stored at each try, before the answer is known; the password is kept only after a successful
  // start-up log-in.
  StoredSettings::SetString(NAME_KEY, name);

  // Holds a copy of the secret, so that what gets saved is what was sent, even if the field has
  // changed since.
  const auto onAnswer = WhileAlive(this, [this, secret](LoginReturn result) {
    isLoggingIn = false;
    if (result == LoginReturn::LOGIN_SUCCESS && isMilestoneLogin) RememberedPassword::SavePassword(secret);
    LoginCallback(result);
  });
  if (ContainsText(name, "@")) {
    PlayFabManager::instance()->LoginWithEmail(name, secret, onAnswer);
  } else {
    PlayFabManager::instance()->LoginWithUsername(name, secret, onAnswer);
  }
}

void LoginScreen::LoginCallback(LoginReturn result) {
  if (result != LoginReturn::LOGIN_SUCCESS) {
    SwitchPanel(
        LoginPanelNames::Login);  // The message is there, and a new account logs in from its own panel.
    // Not the name or the password: the server could not take the log-in just now.
    loginError->Get<Label>()->SetTerm(PlayFabManager::instance()->WasLoginRefusedForAMoment()
                                          ? "IDS_TARVO_D01_UI_LOGIN_BUSY_MESSAGE"
                                          : "IDS_TARVO_D01_UI_LOGIN_ERROR");
    return loginError->SetActive(true);
  }
  // After a start-up log-in UpdateInfo returns at once and nothing here closes the screen: the
  // event alone reports the success.
  UpdateInfo();
  onLoginSuccess();
}

// An ordinary log-in refreshes the player's data and asks whether to link the device to the
// account. The Yes handler does not capture the screen, so the linking does not depend on it
// staying open.
void LoginScreen::UpdateInfo() {
  if (isMilestoneLogin) return;
  PlayFabUserData::instance()->UpdatePlayerInfo();
  UIManager::instance()->ShowYesNoPopup(
      "IDS_TARVO_D01_UI_LOGIN_POPUP_LINK_DEVICE_TITLE",
      "IDS_TARVO_D01_UI_LOGIN_POPUP_LINK_DEVICE_DESC_MESSAGE", "IDS_TARVO_D01_UI_SYSTEMS_BTN_YES",
      [] { PlayFabManager::instance()->LinkDeviceIdToAccountUntilSuccess({}); },
      "IDS_TARVO_D01_UI_SYSTEMS_BTN_NO", {}, WhileAlive(this, [this] { Exit(); }));
}

// Making an account

void LoginScreen::CreateNewAccount() {
  if (std::exchange(isLoggingIn, true)) return;
  ResetErrors();
  const std::string name = Active().Username->Text();
  const std::string address = Active().Email->Text();
  const std::string secret = Active().Password->Text();

  const auto session = PlayFabManager::instance();
  // At start-up a new account is registered, and LoginToPlayfab then logs in with the same panel's
  // fields. Otherwise the current player first gets the display name and only then the
  // credentials, so a refused name stops the chain before an account is added.
  if (isMilestoneLogin) {
    return session->RegisterNewAccount(name, address, secret,
                                       RegistrationCallback(&LoginScreen::LoginToPlayfab));
  }
  const auto onNamed = [=, this](const std::string&) { AddAccountToPlayer(name, address, secret); };
  // A refusal ends in DisplayRegisterError. ResetErrors merely fills the place of the success
  // method, as the chain goes on through onNamed.
  session->UpdateDisplayName(name, WhileAlive(this, onNamed),
                             RegistrationCallback(&LoginScreen::ResetErrors));
}

void LoginScreen::AddAccountToPlayer(const std::string& name, const std::string& address,
                                     const std::string& secret) {
  // Success, and any error but AccountAlreadyLinked, goes to a callback made and called on the
  // spot, which closes the screen or shows the error. For AccountAlreadyLinked a separate account
  // is registered instead, and isLoggingIn stays set until that second answer.
  const auto onAnswer = [=, this](const OptionalError& error) {
    if (!error || error->Code != AccountAlreadyLinked)
      return RegistrationCallback(&LoginScreen::CloseLoginScreen)(error);
    // Registering leaves the session with the old account, to which the device must not be linked.
    PlayFabManager::instance()->RegisterNewAccount(name, address, secret,
                                                   RegistrationCallback(&LoginScreen::LoginToPlayfab));
  };
  PlayFabManager::instance()->AddUsernamePasswordToAccount(name, address, secret, WhileAlive(this, onAnswer));
}

PlayFabCallback LoginScreen::RegistrationCallback(void (LoginScreen::*onSuccess)()) {
  return WhileAlive(this, [this, onSuccess](const OptionalError& error) {
    // Has to be cleared before onSuccess runs: LoginToPlayfab returns at once when it finds the
    // flag set, and the log-in after a registration would never start.
    isLoggingIn = false;
    error ? DisplayRegisterError(*error) : (this->*onSuccess)();
  });
}

void LoginScreen::DisplayRegisterError(const tarvocore::BackendError& error) {
  const PanelInfo& panel = Active();
  switch (error.Code) {
    case InvalidEmailAddress:
      return ShowErrorAt(panel.Email, "IDS_TARVO_D01_UI_LOGIN_POPUP_REGISTER_FAILED_EMAIL_INVALID_MESSAGE");
    case EmailAddressNotAvailable:
      return ShowErrorAt(panel.Email, "IDS_TARVO_D01_UI_LOGIN_POPUP_REGISTER_FAILED_EMAIL_IN_USE_MESSAGE");
    case InvalidUsername:
      return ShowErrorAt(panel.Username, "IDS_TARVO_D01_UI_LOGIN_POPUP_REGISTER_FAILED_NAME_INVALID_MESSAGE");
    case InvalidPassword:
      return ShowErrorAt(panel.Password,
                         "IDS_TARVO_D01_UI_LOGIN_POPUP_REGISTER_FAILED_PASSWORD_LENGTH_MESSAGE");
    case UsernameNotAvailable:
      return ShowErrorAt(panel.Username, "IDS_TARVO_D01_UI_LOGIN_POPUP_REGISTER_FAILED_NAME_IN_USE_MESSAGE");
    case TooManyAttempts:
      return ShowErrorAt(panel.Username, "IDS_TARVO_D01_UI_LOGIN_POPUP_REGISTER_FAILED_BUSY_MESSAGE");
    case ServiceUnavailable:
      // Answered so, the server could not take it just now; unanswered, the connection failed.
      if (error.HttpCode != 0) {
        return ShowErrorAt(panel.Username, "IDS_TARVO_D01_UI_LOGIN_POPUP_REGISTER_FAILED_BUSY_MESSAGE");
      }
      // With HttpCode 0 the switch is left for the generic message below, as for a code with no
      // case of its own.
      break;
    case ProfaneDisplayName:
      // The one error that is not shown beside a field: all input is cleared and a popup gives the
      // reason.
      ResetInputFields();
      return UIManager::instance()->ShowMessagePopup("IDS_TARVO_D01_UI_SYSTEM_POPUP_HEADER_USERNAMEPROFANITY",
                                                     "IDS_TARVO_D01_UI_SYSTEM_POPUP_DESC_USERNAMEPROFANITY",
                                                     "IDS_TARVO_D01_UI_SYSTEMS_BTN_OK");
    default:
      break;
  }
  ShowErrorAt(panel.Username, "IDS_TARVO_D01_UI_LOGIN_POPUP_REGISTER_FAILED_GENERIC_MESSAGE");
}

// The display name

void LoginScreen::Exposed_SetPlayerName() {
  const std::string name = Active().Username->Text();
  const auto onNamed = [this, name](const std::string& granted) {
    // Confirmed only when the granted name is exactly the one that was sent.
    if (granted == name) ConfirmName(name);
  };
  PlayFabManager::instance()->UpdateDisplayName(name, WhileAlive(this, onNamed),
                                                WhileAlive(this, &LoginScreen::ShowNameError));
}

void LoginScreen::ConfirmName(const std::string& name) {
  // Has to be set before TranslateTerm, which is given this object so that GetParameterValue can
  // supply the name for the message.
  successfulDisplayName = name;
  ClearNameError();  // The refusal of an earlier try no longer holds.
  UIManager::instance()->ShowMessagePopup(
      "IDS_TARVO_D01_UI_LOGIN_POPUP_NAME_TITLE",
      UIManager::TranslateTerm("IDS_TARVO_D01_UI_LOGIN_POPUP_NAME_SUCCESS_MESSAGE", this),
      "IDS_TARVO_D01_UI_SYSTEMS_BTN_CONTINUE", WhileAlive(this, &LoginScreen::AdoptName));
}

// Runs once the popup is confirmed. The name has been granted by then; this brings the label, the
// cached account data and the analytics into line with it, calls the opener's callback if there is
// one, and exits last.
void LoginScreen::AdoptName() {
  playerName->SetText(successfulDisplayName);
  PlayFabUserData::instance()->UserAccountInfo.value().DisplayName = successfulDisplayName;
  TarvoEvent::instance()->SetPlayFabDisplayName(successfulDisplayName);
  CallIfSet(OnChangeNameSuccess, successfulDisplayName);
  Exit();
}

void LoginScreen::ShowNameError(const OptionalError& error) {
  // A panel with an ErrorText must have a ConditionText too, as it is used without a test here and
  // in ClearNameError.
  const PanelInfo& panel = Active();
  if (!error || !panel.ErrorText) return;
  panel.ErrorText->SetTerm(NameErrorTerm(error->Code));
  panel.ErrorText->GetNode().Parent()->SetActive(true);
  panel.ConditionText->SetActive(false);
}

void LoginScreen::ClearNameError() {
  const PanelInfo& panel = Active();
  if (!panel.ErrorText) return;
  panel.ErrorText->GetNode().Parent()->SetActive(false);
  panel.ConditionText->SetActive(true);
}

}  // namespace tarvo
