#include "base/child_process.h"
#include "base/files.h"
#include "game/backend/session/play_fab_manager.h"
#include "game/social/friends/friend_screen.h"
#include "support/game_test.h"

namespace tarvo {
namespace {

constexpr double FRIEND_PATIENCE_SECONDS = 120;
/// How soon, on the game's clock, a friend's presence shows.
constexpr double PRESENCE_SECONDS = 1;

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

}  // namespace
}  // namespace tarvo
