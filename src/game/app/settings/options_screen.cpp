#include "engine/scene/behaviour.h"
#include "engine/text/label.h"
#include "engine/ui/controls/input_field.h"
#include "game/backend/player/play_fab_user_data.h"
#include "game/backend/session/play_fab_manager.h"
#include "game/shell/screens/ui_manager.h"

namespace tarvo {
namespace {

/// A small panel that logs in by user name, making the account if there is none.
class OptionsScreen : public Component {
 public:
  void Describe(Fields& fields) override {
    fields.Required("loginMessage", loginMessage);
    fields.Required("loginOutput", loginOutput);
    fields.Required("usernameField", usernameField);
    fields.Required("passwordField", passwordField);
    fields.Handler("Login", &OptionsScreen::Login);
  }

  void Login() {
    const auto remember = [this, username = usernameField->Text(),
                           password = passwordField->Text()](LoginReturn result) {
      if (result != LoginReturn::LOGIN_SUCCESS) return;
      PlayFabManager::SetUsername(username);
      PlayFabManager::SetPassword(password);
      loginOutput->SetText("");
    };
    PlayFabManager::instance()->LoginWithUsername(usernameField->Text(), passwordField->Text(),
                                                  WhileAlive(this, remember),
                                                  /*registerIfNotFound=*/true);
  }

 private:
  void OnEnable() override {
    Refresh();
    PlayFabManager::instance()->onPlayerLogin.Subscribe(this, &OptionsScreen::Refresh);
  }

  void OnDisable() override {
    if (const auto backend = PlayFabManager::instance()) backend->onPlayerLogin.Unsubscribe(this);
  }

  void Refresh() {
    if (const auto& account = PlayFabUserData::instance()->UserAccountInfo) {
      loginMessage->SetText(UIManager::TranslateTerm("IDS_TARVO_D01_UI_ACCOUNT_LOGGED_IN_AS") +
                            account->DisplayName);
    }
    if (const auto username = PlayFabManager::Username(); !username.empty()) usernameField->SetText(username);
    loginOutput->SetText("");
  }

  Handle<Label> loginMessage;
  Handle<Label> loginOutput;
  Handle<InputField> usernameField;
  Handle<InputField> passwordField;
};

const RegisterComponent<OptionsScreen> REGISTRATION("OptionsScreen");

}  // namespace
}  // namespace tarvo
