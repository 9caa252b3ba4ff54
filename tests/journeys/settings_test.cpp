/*
 * Plays through the settings screen as a player would: tests tap, drag and type on named nodes,
 * then compare what the screen shows with the state in GameOptions, PlayFabManager and
 * GameManager. A second boot within a test stands for a restart, so whatever is checked after it
 * has to come from what the first run left behind. The account tests move one player between the
 * device login and the games login and follow the PlayFabId to see which account is in use. The
 * last test needs no game at all and feeds credits lines straight to the parser.
 */
#include <gmock/gmock.h>

#include "engine/localization/localization.h"
#include "engine/os/device.h"
#include "engine/text/label.h"
#include "engine/ui/controls/slider.h"
#include "game/app/boot/game_manager.h"
#include "game/app/settings/credits_screen.h"
#include "game/app/settings/settings_screen.h"
#include "game/backend/player/game_options.h"
#include "game/backend/session/play_fab_manager.h"
#include "game/shell/screens/ui_manager.h"
#include "services/games_sign_in.h"
#include "support/game_test.h"

namespace tarvo {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using testing::StartsWith;

class Settings : public GameTest {
 protected:
  static GameOptions& Options() { return *GameOptions::instance(); }
  static PlayFabManager& Backend() { return *PlayFabManager::instance(); }

  // Serves both as the first start and as the restart: calling it again in the middle of a test
  // boots once more, so the account panel has to be opened anew afterwards.
  void BootToSettings() {
    BootToHome();
    Open(ScreenNames::Settings);
  }
};

TEST_F(Settings, OptionsTakeEffectAndOutlastARestart) {
  BootToSettings();
  Screenshot("settings");
  const float sensitivity = Options().InputSwipeSensitivity();
  for (const char* option : {"SoundButton", "MusicButton", "MatchRequestButton", "ColorBlindButton"})
    Tap(option);
  // The position is taken once, before the drag, and the pointer then goes 200 units to the right,
  // which has to raise the sensitivity.
  const Vec2 slider = PositionOf(*FindNode("SwipeSlider"));
  Drag(slider, slider + Vec2(200, 0));
  const float changed = Options().InputSwipeSensitivity();
  EXPECT_GT(changed, sensitivity);
  auto& settings = *Ui().GetScreen<SettingsScreen>(ScreenNames::Settings);
  // A value beyond the slider's range is cut to its upper end, so 2 becomes 1.3. The dragged value
  // is put back right after, because the check after the restart compares the slider with it.
  settings.Exposed_SetSwipeSensitivity(2);
  EXPECT_FLOAT_EQ(Options().InputSwipeSensitivity(), 1.3f);
  settings.Exposed_SetSwipeSensitivity(changed);
  Tap("LanguageDropdown");
  Tap("Option1");
  RunSeconds(0.5);
  Screenshot("settings_spanish");
  EXPECT_EQ(TextOf("AccountButton/Label"), "Cuenta");
  // Leaving the screen before the restart shows that the options last when the player has closed
  // the settings in the ordinary way.
  PressKey(Key::Escape);
  WaitUntilClosed(ScreenNames::Settings);

  BootToSettings();
  EXPECT_FALSE(Options().isAudioEffectOn());
  EXPECT_FALSE(Options().isBackgroundMusicOn());
  EXPECT_FALSE(Options().isMatchRequestOn());
  EXPECT_EQ(Options().ColorBlindMode(), ColorBlindMode::RedGreen);
  EXPECT_FLOAT_EQ(FindNode("SwipeSlider")->Get<Slider>()->Value(), changed);
  EXPECT_EQ(Localization::CurrentLanguage(), "Spanish");
  // The reset has to lead back to the value read before the drag, which on a fresh profile is the
  // default.
  Tap("ResetSensitivityButton");
  EXPECT_FLOAT_EQ(Options().InputSwipeSensitivity(), sensitivity);
}

TEST_F(Settings, ANewNameIsKeptAndTheBackKeyLeadsOutStepByStep) {
  BootToSettings();
  Tap("AccountButton");
  EXPECT_EQ(TextOf("Header/Title"), "Account");
  EXPECT_EQ(TextOf("ServiceName"), "Games account")
      << "the sign-in of this machine, by no other service's name";
  Tap("ChangeNameButton");
  TypeInto("ChangeNamePanel/NameField", "Marisol");
  PressKey(Key::Enter);
  Tap("AcceptButton");
  WaitUntilClosed(ScreenNames::Login);
  EXPECT_EQ(TextOf("AccountPanel/DisplayName"), "Marisol");
  RunSeconds(0.5);
  Screenshot("settings_account");

  // This time the name is not changed. Each Escape takes back one level: first the name entry,
  // then the account panel, then the settings screen itself. The title and the nodes are checked
  // between the presses, so a key that closed two levels at once would fail here.
  Tap("ChangeNameButton");
  WaitForScreen(ScreenNames::Login);
  PressKey(Key::Escape);
  WaitUntilClosed(ScreenNames::Login);
  WaitForScreen(ScreenNames::Settings);
  ASSERT_TRUE(FindNode("AccountPanel"));
  PressKey(Key::Escape);
  WaitForNode("MainPanel");
  EXPECT_EQ(TextOf("Header/Title"), "Settings");
  PressKey(Key::Escape);
  WaitUntilClosed(ScreenNames::Settings);

  // The new name has so far been seen only on the panel; after another boot it has to come back
  // with the player's account data.
  BootToHome();
  EXPECT_EQ(Player().UserAccountInfo->DisplayName, "Marisol");
}

TEST_F(Settings, TheGamesAccountIsLeftAndJoinedAgainWithoutLosingThePlayer) {
  BootToSettings();
  const std::string account = Backend().PlayFabId;
  Tap("AccountButton");
  Tap("ConnectionButton");
  // Disconnecting changes the stored login preference, and the next boot logs in by it. Booting
  // before the change has arrived would take the old way in.
  WaitUntil([] { return GameManager::LoginPreference() == GameManager::LOGIN_PREF_DEVICE; });

  BootToSettings();
  // The device id leads to the same account as the games sign-in did, so the player has lost
  // nothing by disconnecting.
  EXPECT_EQ(Backend().PlayFabId, account);
  EXPECT_EQ(Backend().LoginState, LoginStates::LOGGED_IN_WITH_DEVICE_ID);
  Tap("AccountButton");
  Tap("ConnectionButton");
  RunSeconds(0.5);
  Screenshot("settings_connecting");
  EXPECT_TRUE(Ui().IsShowing(ScreenNames::Loading)) << "the wait for the sign-out says what goes on";
  EXPECT_EQ(TextOf("loading/Message"), UIManager::TranslateTerm("IDS_TARVO_D01_UI_LOGIN_CONNECTING"));
  // The login state is awaited before the home screen, so that reaching home counts only once the
  // games login has gone through.
  WaitUntil([] { return Backend().LoginState == LoginStates::LOGGED_IN_WITH_SOCIAL_ACCOUNT; });
  WaitForScreen(ScreenNames::Home);
  EXPECT_EQ(Backend().PlayFabId, account);
}

TEST_F(Settings, LinkingTheGamesAccountShowsAtOnceAndOutlastsARestart) {
  // Set before the boot, so that the first login finds no games sign-in and the account hangs on
  // the device id alone. The test never sets the flag back: it relies on the second boot to offer
  // the sign-in again, which turns the label from Disabled to Connect.
  GamesSignIn::Current().IsAvailable = false;
  BootToSettings();
  const std::string account = Backend().PlayFabId;
  Tap("AccountButton");
  EXPECT_EQ(TextOf("ConnectionButton/Label"), "Disabled");

  BootToSettings();
  Tap("AccountButton");
  EXPECT_EQ(TextOf("ConnectionButton/Label"), "Connect");
  Tap("ConnectionButton");
  // The label has to change on the open panel, without a restart or a way through the home screen.
  WaitUntil([this] { return TextOf("ConnectionButton/Label") == "Disconnect"; }, "the link");

  BootToHome();
  EXPECT_EQ(Backend().LoginState, LoginStates::LOGGED_IN_WITH_SOCIAL_ACCOUNT);
  EXPECT_EQ(Backend().PlayFabId, account);
}

TEST_F(Settings, WithTwoPlayersAtStakeThePlayerChoosesWhichToKeep) {
  BootToHome();
  const std::string gamesAccount = Backend().PlayFabId;
  // A new device id together with the device preference makes the next boot log in as somebody
  // else. That gives the two accounts between which the player has to choose; the assertion stops
  // the test if there is only one.
  GameManager::GenerateNewRandomDeviceId();
  GameManager::SetLoginPreferenceDevice();
  BootToSettings();
  const std::string deviceAccount = Backend().PlayFabId;
  ASSERT_NE(deviceAccount, gamesAccount);

  // Connecting happens twice. The first tap switches to the games account and ends on the home
  // screen; from there the settings are opened again, and the second tap brings up the choice
  // between the two cards. It has to start with the settings open and the device's account in use,
  // or the wait for the games account would be over at once.
  const auto connectAndChoose = [&](const std::string& card) {
    Tap("AccountButton");
    Tap("ConnectionButton");
    WaitUntil([&] { return Backend().PlayFabId == gamesAccount; }, "the games account");
    WaitForBackend();
    WaitForScreen(ScreenNames::Home);
    Open(ScreenNames::Settings);
    Tap("AccountButton");
    Tap("ConnectionButton");
    WaitForNode("ChoicePanel");
    Screenshot("settings_choice");
    Tap(card + "/SelectButton");
  };
  // Choosing the device's card brings back the account that the new device id had made.
  connectAndChoose("DeviceCard");
  WaitUntil([&] { return Backend().PlayFabId == deviceAccount; }, "the device's account");

  // The same path is walked again from the device's account, this time with the other card.
  BootToSettings();
  connectAndChoose("SocialCard");
  WaitForNode("AccountPanel");
  BootToHome();
  EXPECT_EQ(Backend().PlayFabId, gamesAccount);
  // The games account was kept, but the player now gets to it by the device id.
  EXPECT_EQ(Backend().LoginState, LoginStates::LOGGED_IN_WITH_DEVICE_ID);
}

TEST_F(Settings, LinksOpenTheServersPagesAndTheCreditsRollToTheirEnd) {
  BootToSettings();
  std::vector<std::string> pages;
  Device::OnUrlOpened().Subscribe([&](const std::string& url) { pages.push_back(url); });
  // No browser opens here, so each page is named with its address instead.
  const std::pair<const char*, const char*> links[] = {{"SupportButton", "the Help page"},
                                                       {"TermsButton", "the Terms of Service"},
                                                       {"PrivacyButton", "the Privacy Policy"}};
  for (const auto& [link, name] : links) {
    SCOPED_TRACE(link);
    Tap(link);
    WaitForNode("popup_generic_message/AcceptButton");
    RunSeconds(0.5);
    if (std::string_view(link) == "TermsButton") Screenshot("settings_page_unopened");
    const std::string message = FindNode("popup_generic_message/Message")->Get<Label>()->Text();
    EXPECT_THAT(message, HasSubstr(name));
    // An assertion rather than an expectation, since back() on an empty vector is undefined.
    ASSERT_FALSE(pages.empty());
    EXPECT_THAT(message, HasSubstr(pages.back()));
    Tap("popup_generic_message/AcceptButton");
    // The next link opens a popup with the same node names, so the old one has to be gone first,
    // or the next round could read its message.
    WaitUntil([] { return !Ui().IsShowing(ScreenNames::PopupGenericMessage); }, "the popup's close");
  }
  // ElementsAre also fixes the number: three links give exactly three opened pages, each below the
  // test server's own address.
  const auto page = StartsWith(server.Url());
  EXPECT_THAT(pages, ElementsAre(page, page, page));

  Tap("CreditsBtn");
  WaitForScreen(ScreenNames::Credits);
  Screenshot("credits");
  // No key is pressed and nothing is tapped here: the credits have to close by themselves. The tap
  // that follows shows that the settings below take input again.
  WaitUntilClosed(ScreenNames::Credits);
  Tap("AccountButton");
}

TEST_F(Settings, TheUserNamePanelRegistersAndRemembers) {
  BootToHome();
  const std::string guest = Backend().PlayFabId;
  // The test places this panel itself, as a child of the settings screen's node, and then uses it
  // like any other.
  Spawn(R"({"use": "shell/user_name_login"})", &Open(ScreenNames::Settings).GetNode());
  TypeInto("Username", "marisol");
  TypeInto("Password", "a long password");
  Tap("LoginButton");
  WaitUntil([] { return PlayFabManager::Username() == "marisol"; });
  EXPECT_NE(Backend().PlayFabId, guest);
}

TEST(Credits, SplitsALineIntoItsColumns) {
  // A comma within quotes belongs to the text, so "Art, sound",Ana gives two columns and not
  // three, and a comma after the last quoted text adds no empty column. For centered_name only the
  // name is kept, so Role,"Ana" gives Ana alone. An unknown key such as lantern gives no columns.
  const struct {
    std::string_view key, rest;
    std::vector<std::string> columns;
  } cases[] = {
      {"line", "\"Gems, and more\",", {"Gems, and more"}},
      {"lantern", "", {}},
      {"centered", "Music,Ana", {"Music", "Ana"}},
      {"centered", "\"Art, sound\",Ana", {"Art, sound", "Ana"}},
      {"centered", "Alone", {"Alone"}},
      {"centered_name", "Role,\"Ana\"", {"Ana"}},
  };
  for (const auto& [key, rest, columns] : cases)
    EXPECT_EQ(CreditsScreen::ReadColumns(key, rest), columns) << rest;
}

}  // namespace
}  // namespace tarvo
