#include "base/child_process.h"
#include "base/files.h"
#include "engine/scene/engine.h"
#include "game/backend/session/play_fab_manager.h"
#include "game/social/chat/photon_controller.h"
#include "game/social/friends/friend_screen.h"
#include "support/game_test.h"

namespace tarvo {
namespace {

constexpr double FRIEND_PATIENCE_SECONDS = 120;
/// How soon, on the game's clock, a friend's presence shows.
constexpr double PRESENCE_SECONDS = 1;
/// Two log-ins within this long of each other count as one moment, in which neither game quits.
constexpr double LOGIN_MOMENT_SECONDS = 3;

/// The game's player befriends a second game, which runs in a process and on a profile of its own.
class FriendsOnlineJourney : public GameTest {
 protected:
  static std::string OwnId() { return PlayFabManager::instance()->PlayFabId; }
  static FriendScreen& Screen() { return *Ui().GetScreen<FriendScreen>(ScreenNames::FriendScreen); }

  /// Starts the second game, which waits for the game's player to ask for its friendship.
  void StartFriendGame() {
    friendGame.emplace(ProgramDirectory() / "rival-game",
                       std::vector<std::string>{server.Url(), friendProfile.Path(), "befriend", OwnId()});
    friendId = NextLine();
    friendName = NextLine();
  }
  std::string NextLine() { return friendGame->ReadLine(FRIEND_PATIENCE_SECONDS).value_or("(no line)"); }

  /// Starts the second game, which logs in to that account and stays online.
  void StartSecondDevice(const std::string& username, const std::string& password) {
    friendGame.emplace(
        ProgramDirectory() / "rival-game",
        std::vector<std::string>{server.Url(), friendProfile.Path(), "login", username, password});
  }

  void OpenFriends() {
    Tap("FriendsTile");
    WaitUntil([] { return Screen().IsInteractable(); }, "the friends screen");
  }
  bool SeesFriendOnline() {
    const FriendData* entry = Player().FindFriend(friendId);
    return entry && entry->IsOnline;
  }

  TemporaryDirectory friendProfile;
  std::optional<ChildProcess> friendGame;
  std::string friendId;
  std::string friendName;
};

TEST_F(FriendsOnlineJourney, TwoGamesBecomeFriendsAndSeeEachOtherOnlineUntilOneQuits) {
  BootToHome();
  StartFriendGame();
  OpenFriends();
  TypeInto("SearchField", friendName);
  Tap("SearchButton");
  AnswerPopup(FriendScreen::FRIENDREQUESTSENT);
  ASSERT_EQ(NextLine(), "accepted");
  WaitUntil([&] { return Screen().FriendCell(friendId) != nullptr; }, "the new friend in the list");
  WaitUntil([&] { return SeesFriendOnline(); }, "the friend online", PRESENCE_SECONDS);
  EXPECT_EQ(NextLine(), "online");

  Quit();
  EXPECT_EQ(NextLine(), "offline");
  BootToHome();
  EXPECT_EQ(NextLine(), "online") << "after the game's restart";
  WaitUntil([&] { return SeesFriendOnline(); }, "the friend online after the restart");

  friendGame->CloseInput();
  EXPECT_EQ(friendGame->Wait(), 0);
  WaitUntil([&] { return !SeesFriendOnline(); }, "the friend offline", PRESENCE_SECONDS);
}

TEST_F(FriendsOnlineJourney, AChallengeTakesBothGamesIntoAFriendMatch) {
  BootToHome();
  StartFriendGame();
  OpenFriends();
  TypeInto("SearchField", friendName);
  Tap("SearchButton");
  AnswerPopup(FriendScreen::FRIENDREQUESTSENT);
  ASSERT_EQ(NextLine(), "accepted");
  WaitUntil([&] { return SeesFriendOnline(); }, "the friend online");
  ASSERT_EQ(NextLine(), "online");

  Tap("FriendCell/FightButton");
  WaitForNode("battle", FRIEND_PATIENCE_SECONDS);
  EXPECT_EQ(NextLine(), "battle");
  friendGame->CloseInput();
  EXPECT_EQ(friendGame->Wait(), 0);
}

TEST_F(FriendsOnlineJourney, ALogInFromASecondProfileEndsTheFirstGame) {
  PlayFabManager::SetUsername("twice");
  PlayFabManager::SetPassword("the same password");
  BootToHome();
  WaitUntil([] { return PhotonController::instance()->CanChat(); }, "the new account's chat");
  RunSeconds(LOGIN_MOMENT_SECONDS);
  // What the other game sends is an answer outstanding, so the clock keeps to real time meanwhile.
  const auto awaitingTheOtherGame = Engine::ExpectAnswer();
  StartSecondDevice("twice", "the same password");
  EXPECT_EQ(NextLine(), OwnId()) << "one account";
  EXPECT_EQ(NextLine(), "online");

  WaitUntil([] { return Ui().IsShowing(ScreenNames::PopupGenericMessage); }, "the log-out",
            FRIEND_PATIENCE_SECONDS);
  Screenshot("logged_out_by_another_device");
  AnswerPopup("IDS_TARVO_D01_UI_SYSTEM_POPUP_DESC_LOGOUT");
  WaitUntil([] { return Engine::IsQuitting(); }, "the game to quit");
  friendGame->CloseInput();
  EXPECT_EQ(friendGame->Wait(), 0) << "the second game stays";
}

}  // namespace
}  // namespace tarvo
