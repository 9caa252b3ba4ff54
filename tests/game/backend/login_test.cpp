/*
 * Logs the game in by device, username, email and games account against a real server and checks
 * which account each way reaches. The fixture's helpers wait for a callback and return its result,
 * so the tests read in order. RestartGame drops the session but keeps what the device has stored,
 * and comparing PlayFabId before and after tells whether two log-ins opened the same account.
 */
#include "engine/os/device.h"
#include "engine/os/stored_settings.h"
#include "game/app/boot/game_manager.h"
#include "game/backend/player/play_fab_user_data.h"
#include "game/social/chat/photon_controller.h"
#include "services/games_sign_in.h"
#include "support/backend_test.h"
#include "support/reported_events.h"

namespace tarvo {
namespace {

using enum LinkReturn;
using enum LoginReturn;
using enum LoginStates;
using testing::ElementsAre;

class Login : public BackendTest {
 protected:
  using Summary = std::optional<PlayFabManager::PlayerData>;

  // Without registers, an unknown name is a failure and no account is made.
  LoginReturn ByName(const std::string& name, const std::string& password, bool registers = false) {
    return Await<LoginReturn>(
        [&](auto done) { Session().LoginWithUsername(name, password, done, registers); });
  }
  LoginReturn ByGamesAccount() {
    return Await<LoginReturn>([](auto done) { Session().LoginWithSocialAccount(done); });
  }
  LinkReturn LinkGamesAccount() {
    return Await<LinkReturn>([](auto done) { Session().LinkSocialAccount(done); });
  }
  // An empty result means that no account belongs to this device id.
  Summary DeviceSummary() {
    return Await<Summary>([](auto done) { Session().GetPlayerDataWithDeviceId(done); });
  }
  static std::string DisplayName() { return PlayFabUserData::instance()->UserAccountInfo->DisplayName; }
};

TEST_F(Login, ByDeviceNamesAGuestAndFindsTheAccountAgainAfterBothSidesRestart) {
  std::vector<std::string> steps;
  // All three callbacks write to one list, which fixes their order: the caller's result comes
  // first, then the log-in event, then the title data.
  Session().onPlayerLogin.Subscribe([&] { steps.push_back("event"); });
  Session().onTitleDataChanged.Subscribe([&] { steps.push_back("title data"); });
  Session().LoginWithDeviceId([&](LoginReturn result) { steps.emplace_back(EnumName(result)); });
  WaitUntil([] { return PhotonController::instance()->CanChat(); }, "the chat");

  EXPECT_THAT(steps, ElementsAre("LOGIN_SUCCESS", "event", "title data"));
  EXPECT_EQ(Session().LoginState, LOGGED_IN_WITH_DEVICE_ID);
  const std::string id = Session().PlayFabId;
  EXPECT_EQ(DisplayName(), PlayFabUserData::GuestName(id));
  // The name depends on the id alone, so this pair pins down how the number is derived.
  EXPECT_EQ(PlayFabUserData::GuestName("0123456789ABCDEF"), "Guest371308634");

  server.Start();
  RestartGame();
  LogIn();
  EXPECT_EQ(Session().PlayFabId, id);
}

TEST_F(Login, ByUsernameRegistersOnlyWhenAskedTo) {
  EXPECT_EQ(ByName("marble", "secret-1"), LOGIN_FAILURE);
  ASSERT_EQ(ByName("marble", "secret-1", true), LOGIN_SUCCESS);
  const std::string id = Session().PlayFabId;
  EXPECT_EQ(DisplayName(), "marble");
  EXPECT_EQ(ReportedEvents("ReceivedCurrency").size(), 2u);
  WaitUntil([] { return Session().IsTitleDataLoaded(); }, "the title data");

  // Asking to register does not get past the password of an existing name. The failure also clears
  // the id of the session before it, as the next line checks.
  EXPECT_EQ(ByName("marble", "another", true), LOGIN_FAILURE);
  EXPECT_EQ(Session().PlayFabId, "");
  EXPECT_EQ(ByName("marble", "secret-1"), LOGIN_SUCCESS);
  EXPECT_EQ(Session().PlayFabId, id);
  EXPECT_EQ(Session().LoginState, LOGGED_IN_WITH_USERNAME);
}

// The token proves to a flooded server that this device logged in to the account before; each log-in with
// a password hands a new one in place of the one sent.
TEST_F(Login, WithAPasswordKeepsTheTokenOfTheDeviceAcrossARestart) {
  ASSERT_EQ(ByName("marble", "secret-1", true), LOGIN_SUCCESS);
  const std::string first = PlayFabManager::DeviceToken();
  EXPECT_FALSE(first.empty()) << "from the registration";
  RestartGame();
  EXPECT_EQ(PlayFabManager::DeviceToken(), first);
  ASSERT_EQ(ByName("marble", "secret-1"), LOGIN_SUCCESS);
  // The token must have been replaced, not merely dropped, so both the old one and an empty one
  // are ruled out.
  EXPECT_THAT(PlayFabManager::DeviceToken(), testing::AllOf(testing::Not(first), testing::Not("")));
  // Only a successful log-in replaces the token; a wrong password must not cost the device the one
  // it has.
  EXPECT_EQ(ByName("marble", "wrong-one"), LOGIN_FAILURE);
  EXPECT_FALSE(PlayFabManager::DeviceToken().empty()) << "kept for the next try";
}

TEST_F(Login, ByEmailOpensTheDeviceAccountThatWasGivenOne) {
  LogIn();
  const std::string id = Session().PlayFabId;
  // Used twice with the same data: the first call gives the account its credentials, the second
  // finds that it has them already.
  const auto add = [](auto done) {
    Session().AddUsernamePasswordToAccount("opal", "o@example.org", "secret-1", done);
  };
  EXPECT_FALSE(Await<OptionalError>(add));
  EXPECT_EQ(Await<OptionalError>(add).value().Code, BackendErrorCode::AccountAlreadyLinked);

  // Ends the device session, so that the email alone has to lead back to the account.
  RestartGame();
  EXPECT_EQ(
      Await<LoginReturn>([](auto done) { Session().LoginWithEmail("o@example.org", "secret-1", done); }),
      LOGIN_SUCCESS);
  EXPECT_EQ(Session().PlayFabId, id);
  EXPECT_EQ(Session().LoginState, LOGGED_IN_WITH_EMAIL);
}

TEST_F(Login, RegisteringAnotherAccountLeavesTheSessionWhereItIs) {
  LogIn();
  // The ticket stands for the session; if registering logged in as the new account, it would
  // change.
  const std::string ticket = BackendClient::Current().SessionTicket();
  const auto add = [](auto done) { Session().RegisterNewAccount("jade", "j@example.org", "secret-1", done); };
  EXPECT_FALSE(Await<OptionalError>(add));
  // The same name again is an error, which shows that the first call did register it.
  EXPECT_TRUE(Await<OptionalError>(add));
  EXPECT_EQ(BackendClient::Current().SessionTicket(), ticket);
  EXPECT_EQ(ByName("jade", "secret-1"), LOGIN_SUCCESS);
}

TEST_F(Login, ByGamesAccountKnowsTheDeviceThatWasLinkedToIt) {
  // Without the sign-in service both calls must still report back, each with its own kind of
  // failure.
  GamesSignIn::Current().IsAvailable = false;
  EXPECT_EQ(ByGamesAccount(), LOGIN_FAILURE);
  EXPECT_EQ(LinkGamesAccount(), LINK_ACCOUNT_ERROR);
  GamesSignIn::Current().IsAvailable = true;

  EXPECT_FALSE(DeviceSummary());
  // Had the first look made an account, this second one would find it.
  EXPECT_FALSE(DeviceSummary()) << "looking must not make an account";
  ASSERT_EQ(ByGamesAccount(), LOGIN_SUCCESS);
  const std::string id = Session().PlayFabId;
  const std::string gamesId = GamesSignIn::Current().UserId();
  EXPECT_EQ(Session().LoginState, LOGGED_IN_WITH_SOCIAL_ACCOUNT);
  EXPECT_EQ(Session().AccountInfoSocialId(), gamesId);
  // An account made through the games account has no device id until the link below adds one.
  EXPECT_EQ(Session().AccountInfoCustomId(), "");
  EXPECT_EQ(Await<LinkReturn>([](auto done) { Session().LinkDeviceIdToAccountUntilSuccess(done); }),
            LINK_ACCOUNT_SUCCESS);

  RestartGame();
  // Asked before any log-in in the restarted game, so the answer rests on the device id alone.
  EXPECT_EQ(DeviceSummary().value().SocialAccountId, gamesId);
  ASSERT_EQ(ByGamesAccount(), LOGIN_SUCCESS);
  EXPECT_EQ(Session().PlayFabId, id);
  EXPECT_EQ(Session().AccountInfoCustomId(), GameManager::DeviceId());
}

TEST_F(Login, ASecondDeviceTakesOverTheGamesAccount) {
  LogIn();
  const std::string id = Session().PlayFabId;
  EXPECT_EQ(LinkGamesAccount(), LINK_ACCOUNT_SUCCESS);
  // Already linked means linked to this very account; already claimed, further down, means that
  // another account holds it.
  EXPECT_EQ(LinkGamesAccount(), LINK_ACCOUNT_ALREADY_LINKED);

  // The new id makes the game look like another device, so the next log-in opens a second account.
  GameManager::GenerateNewRandomDeviceId();
  LogIn();
  EXPECT_NE(Session().PlayFabId, id);
  EXPECT_EQ(LinkGamesAccount(), LINK_ACCOUNT_ALREADY_CLAIMED);

  ASSERT_EQ(ByGamesAccount(), LOGIN_SUCCESS);
  // The games account leads to the first account, which still carries the first device's id.
  // Taking that id over locally lets a plain device log-in reach it: with ids A and then B, the
  // device is back to A.
  EXPECT_NE(Session().AccountInfoCustomId(), GameManager::DeviceId());
  GameManager::OverwriteDeviceIdWithPlayFabCustomId();
  LogIn();
  EXPECT_EQ(Session().PlayFabId, id);
}

TEST_F(Login, LinkingADeviceIdThatIsTakenDrawsANewOne) {
  LogIn();
  // The device log-in has tied this id to one account, and the games account opens another.
  // Linking therefore meets an id in use and has to draw again until one is free.
  const std::string takenId = GameManager::DeviceId();
  ASSERT_EQ(ByGamesAccount(), LOGIN_SUCCESS);
  const std::string id = Session().PlayFabId;

  EXPECT_EQ(Await<LinkReturn>([](auto done) { Session().LinkDeviceIdToAccountUntilSuccess(done); }),
            LINK_ACCOUNT_SUCCESS);
  EXPECT_NE(GameManager::DeviceId(), takenId);
  // The new id must have been stored on the device too, or this log-in would open the wrong
  // account.
  RestartGame();
  LogIn();
  EXPECT_EQ(Session().PlayFabId, id);
}

TEST_F(Login, DisplayNamesAreCheckedBeforeTheyAreSent) {
  LogIn();
  // Two letters are too few, twenty-six are too many, and a space is not allowed.
  for (const std::string& name : {std::string("ab"), std::string(26, 'a'), std::string("a b")}) {
    OptionalError error;
    Session().UpdateDisplayName(name, {}, [&](const OptionalError& refusal) { error = refusal; });
    // The error is read with no wait, so the refusal has to come during the call itself; the idle
    // client shows that no request went out.
    EXPECT_EQ(error.value().Code, BackendErrorCode::InvalidParams);
    EXPECT_TRUE(BackendClient::Current().IsIdle());
  }

  EXPECT_EQ(Await<std::string>([](auto done) { Session().UpdateDisplayName("UPDATE_me", done, {}); }),
            "UPDATE_me");
  // The name was accepted as given, yet the next log-in puts a guest name in its place.
  LogIn();
  EXPECT_THAT(DisplayName(), testing::StartsWith("Guest"));
}

TEST_F(Login, NoSecretIsLoggedOrStoredInTheClear) {
  // Declared before the listener that appends to it, so it is destroyed after it.
  std::string log;
  const LogListener listener([&](LogLevel, std::string_view line) { log += line; });
  const std::string password = "quartz-and-pyrite";
  ByName("marble", password, true);
  ByName("marble", password);
  PlayFabManager::SetPassword(password);
  LogIn();
  // Writes the settings out now, so that the file searched below holds the password and token just
  // set.
  StoredSettings::Save();

  const std::string events = ReadFile(EventFile::Path()).value();
  const std::string deviceToken = PlayFabManager::DeviceToken();
  // A search for an empty token would prove nothing.
  ASSERT_FALSE(deviceToken.empty());
  for (const std::string& secret : {password, GameManager::DeviceId(), Session().PhotonAuthentication,
                                    BackendClient::Current().SessionTicket(), deviceToken}) {
    EXPECT_FALSE(ContainsText(log + events, secret));
  }
  for (const std::string& secret : {password, deviceToken}) {
    EXPECT_FALSE(ContainsText(ReadFile(Device::DataFolder() / StoredSettings::FILE_NAME).value(), secret));
  }

  RestartGame();
  // The stored form is not the password itself but must still lead back to it after a restart.
  EXPECT_EQ(PlayFabManager::Password(), password);
  std::string stored = StoredSettings::GetString(PlayFabManager::passwordPrefKey());
  // Changes the first character whatever it is: an A becomes B and anything else becomes A.
  stored[0] = stored[0] == 'A' ? 'B' : 'A';
  StoredSettings::SetString(PlayFabManager::passwordPrefKey(), stored);
  // A damaged entry has to read as no password, not as a wrong one.
  EXPECT_EQ(PlayFabManager::Password(), "");
}

}  // namespace
}  // namespace tarvo
