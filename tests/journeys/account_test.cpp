/*
 * Drives the login screen through registration, log-in, renaming and the server's refusals, mostly
 * by typing into its fields and tapping its buttons. Each fixture boots to the home screen in its
 * constructor, so a test begins with a guest already logged in. Two of the fixtures start the
 * server with a low bound, so that one or two requests are enough to reach it. Expected messages
 * are looked up by their translation key, not written out.
 */
#include "engine/localization/localization.h"
#include "game/app/login/login_screen.h"
#include "game/backend/session/play_fab_manager.h"
#include "support/api_client.h"
#include "support/game_test.h"

namespace tarvo {
namespace {

class Accounts : public GameTest {
 protected:
  Accounts() { BootToHome(); }

  void SubmitNewAccount(std::string name, std::string email, std::string password) {
    TypeInto("NameField", std::move(name));
    TypeInto("EmailField", std::move(email));
    TypeInto("PasswordField", std::move(password));
    Tap("CreateButton");
  }

  // Returns right after the tap on the create button; the caller waits for the screen to close,
  // which is the sign that the account was made.
  void Register(const std::string& name) {
    Open(ScreenNames::Login);
    Tap("NewAccountLink");
    SubmitNewAccount(name, name + "@example.com", "secret words");
  }

  void ExpectText(std::string_view label, std::string_view key) {
    EXPECT_EQ(TextOf(label), UIManager::TranslateTerm(key));
  }
};

TEST_F(Accounts, AGuestRegistersAfterEachErrorIsShownAtItsField) {
  // Taken before the registration, to compare at the end: registering adds a name and password to
  // the guest's account and must not move the player to another one.
  const std::string guest = PlayFabManager::instance()->PlayFabId;
  Open(ScreenNames::Login);
  Tap("NewAccountLink");
  SubmitNewAccount("Marlow", "nowhere", "secret words");
  ExpectText("EmailField/ErrorText", "IDS_TARVO_D01_UI_LOGIN_POPUP_REGISTER_FAILED_EMAIL_INVALID_MESSAGE");
  // The address is good now and the password too short, so the error has to move: the one at the
  // e-mail field must be gone when the one at the password field shows.
  SubmitNewAccount("Marlow", "marlow@example.com", "abc");
  ExpectText("PasswordField/ErrorText",
             "IDS_TARVO_D01_UI_LOGIN_POPUP_REGISTER_FAILED_PASSWORD_LENGTH_MESSAGE");
  EXPECT_FALSE(FindNode("EmailField/ErrorText"));
  Screenshot("login_new_account");
  SubmitNewAccount("Marlow", "marlow@example.com", "secret words");
  WaitUntilClosed(ScreenNames::Login);

  Open(ScreenNames::Login);
  // The name field takes the e-mail address as well as the name.
  TypeInto("NameField", "marlow@example.com");
  TypeInto("PasswordField", "wrong words");
  Tap("LoginButton");
  WaitForNode("LoginError");
  Screenshot("login");
  TypeInto("PasswordField", "secret words");
  Tap("LoginButton");
  AnswerPopup("IDS_TARVO_D01_UI_LOGIN_POPUP_LINK_DEVICE_DESC_MESSAGE", "CancelButton");
  WaitUntilClosed(ScreenNames::Login);
  EXPECT_EQ(PlayFabManager::instance()->PlayFabId, guest);
}

TEST_F(Accounts, TheLoginOfStartUpCannotBeClosedAndRemembersWhatWasTyped) {
  Register("Marlow");
  WaitUntilClosed(ScreenNames::Login);

  int logins = 0;
  // The parameter opens the screen as at start-up, where it cannot be dismissed. Neither the
  // Escape key nor CloseLoginScreen may close it, and the typing that follows needs it still open.
  auto& screen = Open<LoginScreen>(ScreenNames::Login, {true});
  screen.onLoginSuccess.Subscribe([&logins] { ++logins; });
  PressKey(Key::Escape);
  screen.CloseLoginScreen();
  TypeInto("NameField", "Marlow");
  TypeInto("PasswordField", "secret words");
  // Two calls in a row stand for an impatient double tap. The second must not start a log-in of
  // its own, so the count ends at 1.
  screen.LoginToPlayfab();
  screen.LoginToPlayfab();
  WaitForBackend();
  EXPECT_EQ(logins, 1);

  screen.Exit();
  WaitUntilClosed(ScreenNames::Login);
  // Nothing is typed this time: the log-in succeeds only if both fields kept their text. The
  // handler subscribed on the first visit is still counting, which takes the count from 1 to 2.
  Open(ScreenNames::Login, {true});
  Tap("LoginButton");
  WaitForBackend();
  EXPECT_EQ(logins, 2);
}

/// A server that takes two new accounts a minute, one kept for addresses that have made none.
class CrowdedAccounts : public GameTest {
 protected:
  CrowdedAccounts() : GameTest({.Arguments = {"--new-accounts-per-minute", "2"}}) { BootToHome(); }
};

// The guest's account and one from elsewhere leave no room: the registration says to wait, at its field.
TEST_F(CrowdedAccounts, ARegistrationRefusedForTheBoundOfNewAccountsSaysToWait) {
  constexpr std::uint32_t ELSEWHERE = 0x7F000101;
  // Boot has already made the guest's account, so this one is the second of the two allowed in the
  // minute, and the registration below would be the third.
  ApiClient(server.Port(), ELSEWHERE).LogIn("device-from-elsewhere");
  Open(ScreenNames::Login, {true});
  Tap("NewAccountLink");
  TypeInto("NameField", "Marlow");
  TypeInto("EmailField", "marlow@example.com");
  TypeInto("PasswordField", "secret words");
  Tap("CreateButton");
  WaitForNode("NameField/ErrorText");
  EXPECT_EQ(TextOf("NameField/ErrorText"),
            UIManager::TranslateTerm("IDS_TARVO_D01_UI_LOGIN_POPUP_REGISTER_FAILED_BUSY_MESSAGE"));
  Screenshot("login_registration_busy");
}

/// A server that checks one password an address a minute.
class ThrottledAccounts : public GameTest {
 protected:
  ThrottledAccounts() : GameTest({.Arguments = {"--passwords-per-address-minute", "1"}}) { BootToHome(); }
};

// A log-in that a bound of the server refused says to wait, in each language, not to check the name, the
// password and the connection; the button stays for the next try.
TEST_F(ThrottledAccounts, ALogInRefusedForABoundOfTheServerSaysToWait) {
  Open(ScreenNames::Login);
  TypeInto("NameField", "Marlow");
  TypeInto("PasswordField", "secret words");
  Tap("LoginButton");
  WaitForNode("LoginError");
  EXPECT_EQ(TextOf("LoginError"), UIManager::TranslateTerm("IDS_TARVO_D01_UI_LOGIN_ERROR"))
      << "no such account";
  // The first try used up the minute's one password check, so this one is refused before the name
  // or password matters. The error node is still there from the first try, hence the wait for the
  // backend before the text is read.
  Tap("LoginButton");
  WaitForBackend();
  WaitForNode("LoginError");
  constexpr float SMALLEST_TEXT = 28;
  // English comes last, so the screenshot is taken in it. The error already on screen has to
  // follow each change of language, for which a few frames are run.
  for (const char* language : {"es", "en"}) {
    SCOPED_TRACE(language);
    Localization::SetLanguage(language);
    RunSeconds(0.1);
    EXPECT_EQ(TextOf("LoginError"), UIManager::TranslateTerm("IDS_TARVO_D01_UI_LOGIN_BUSY_MESSAGE"));
    EXPECT_EQ(TextFaults(SMALLEST_TEXT, {}), std::vector<std::string>{});
  }
  Screenshot("login_busy");
  EXPECT_TRUE(FindNode("LoginButton"));
}

TEST_F(Accounts, ANewNameIsCheckedConfirmedAndKept) {
  std::string reported;
  auto& screen = Open<LoginScreen>(ScreenNames::Login);
  screen.OnChangeNameSuccess = [&reported](const std::string& name) { reported = name; };
  screen.SwitchPanel(LoginPanelNames::ChangeName);
  TypeInto("NameField", "two words");
  Tap("ConfirmButton");
  ExpectText("NameError", "IDS_TARVO_D01_UI_LOGIN_POPUP_NAME_FAILED_INVALID_CHAR_MESSAGE");
  RunSeconds(0.5);
  Screenshot("login_change_name");

  TypeInto("NameField", "Lamplighter");
  Tap("ConfirmButton");
  // The node may be gone or merely inactive, and either counts as cleared.
  WaitUntil(
      [] {
        const Node* error = FindNode("NameError");
        return !error || !error->IsActiveInHierarchy();
      },
      "the earlier refusal to clear once the name is taken");
  AnswerPopup("From now on you are Lamplighter!");
  WaitUntilClosed(ScreenNames::Login);
  EXPECT_EQ(reported, "Lamplighter");
  // A fresh boot loads the account again, so the name checked next is the one that was stored and
  // not one the screen left in memory.
  BootToHome();
  EXPECT_EQ(Player().UserAccountInfo->DisplayName, "Lamplighter");
}

}  // namespace
}  // namespace tarvo
