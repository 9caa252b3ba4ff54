/*
 * Plays friendship, chat and challenges through the full game against a real server. The fixture
 * logs the game in as Ana; other players are either the same game logged in anew or ChatDevice
 * objects that act beside it. Most checks stand behind Settle, which lets chat lines and the
 * backend calls they set off come to rest, since history and inboxes read earlier could miss
 * something.
 */
#include "game/backend/game_data.h"
#include "game/backend/player/game_options.h"
#include "game/home/notifications/notification_manager.h"
#include "game/social/chat/photon_controller.h"
#include "game/social/matchmaking/matchmaking_controller.h"
#include "support/api_client.h"
#include "support/backend_test.h"
#include "support/screen_test.h"

namespace tarvo {
namespace {

using Texts = std::vector<std::string>;

class Friends : public BackendTest {
 protected:
  Friends() : BackendTest({.Content = true}) { PlayAs("ana-device"); }

  static PhotonController& Chat() { return *PhotonController::instance(); }
  static std::string OwnId() { return Session().PlayFabId; }

  // The restart takes the screens and the matchmaking node with it, so both are built again before
  // the log-in. SwitchTo alone changes the account inside the running game.
  void PlayAs(const std::string& deviceId) {
    RestartGame();
    ScreenTest::StartScreenSystem();
    Node::Create("Matchmaking").Add<MatchmakingController>();
    SwitchTo(deviceId);
  }

  void SwitchTo(const std::string& deviceId) {
    // With the old chat still up, CanChat could be true at once and the wait below would say
    // nothing about the new account.
    Chat().Disconnect();
    Session().LoginWithCustomId(deviceId, {});
    WaitForBackend();
    WaitUntil([] { return Chat().CanChat(); }, "the chat");
    Settle();
  }

  /// Until everything that the server has passed on has arrived, and what it set off has ended.
  void Settle() {
    // A line to oneself comes back behind those the server passed on earlier, so its echo marks
    // that they have arrived. The backend calls they set off may lead to more chat, which the
    // second round covers.
    for (int round = 0; round < 2; ++round) {
      const Answer<> echo;
      const auto listening =
          Chat().OnPrivateMessageReceived.Subscribe([&](auto&, const std::string& text, auto&) {
            // Other lines may arrive during the wait; only the probe's own text ends it.
            if (text == "ping") echo();
          });
      Chat().SendPrivateMessage(OwnId(), "ping");
      WaitUntil([&] { return echo.HasArrived(); }, "the chat's echo");
      // The listener holds echo by reference, so it must go before this round ends and echo with
      // it.
      Chat().OnPrivateMessageReceived.Unsubscribe(listening);
      WaitForBackend();
    }
  }

  // The request comes from the other player and the game accepts it. The friends list is then
  // fetched again, so that the game counts the new friend.
  void Befriend(ChatDevice& other) {
    other.Api.Run("requestFriend", Json::Object({{"FriendPlayFabId", OwnId()}}));
    Session().AcceptFriendRequest(other.Api.Id, {});
    UserData().UpdateFriendsList();
    Settle();
  }

  void Hear(ChatDevice& other, const std::string& text) {
    other.Send(OwnId(), text);
    Settle();
  }

  // Settling first lets an empty result mean that nothing was sent, not that it is still on its
  // way.
  Texts InboxOf(ChatDevice& other) {
    Settle();
    return other.TakeInbox();
  }

  /// An unread line begins with a star.
  static Texts HistoryWith(const std::string& partner) {
    Texts lines;
    for (const auto& message : Session().ChatHistory[partner].Messages) {
      lines.push_back((message->IsRead ? "" : "*") + message->Message);
    }
    return lines;
  }
};

TEST_F(Friends, TwoPlayersBefriendEachOtherAndLeaveMessages) {
  const std::string ana = OwnId();
  const std::string anasName = UserData().UserAccountInfo->DisplayName;

  PlayAs("ben-device");
  const std::string ben = OwnId();
  // The optional holds an error, so true is a refusal and the false on the next line is a success.
  EXPECT_TRUE(Await<OptionalError>([](auto done) { Session().FindFriendByUsername("Nobody", done); }));
  EXPECT_FALSE(Await<OptionalError>([&](auto done) { Session().FindFriendByUsername(anasName, done); }));
  UserData().UpdateFriendRequests();
  WaitForBackend();
  // Finding Ana by name has also sent her a request, which is what she accepts below.
  EXPECT_TRUE(UserData().OutgoingFriendRequestsContainsUser(ana));

  PlayAs("ana-device");
  EXPECT_TRUE(Await<bool>([&](auto done) {
    Session().AcceptFriendRequest(ben, [done](bool accepted, const auto&) { done(accepted); });
  }));
  // A line to oneself that names Ben is filed under Ben. The command, the id and one space are cut
  // off, while the double space inside "see  you" survives.
  Chat().SendPrivateMessage(ana, "\\offline " + ben + " see  you");
  Settle();
  EXPECT_EQ(HistoryWith(ben), Texts{"see  you"});
  // This is a copy, so marking it unread for Ben leaves the line in Ana's history as read.
  tarvocore::MessageData unread = *Session().ChatHistory[ben].Messages.back();
  unread.IsRead = 0;
  // Each side of the talk is stored separately: after the restart Ben finds "*see  you" and Ana
  // finds "see  you".
  Session().PushMessageToPlayfab(ana, ben, unread);
  Session().UploadLastMessages(ben, Session().ChatHistory[ben].Messages);
  WaitForBackend();

  server.Stop();
  server.Start();
  PlayAs("ben-device");
  EXPECT_EQ(HistoryWith(ana), Texts{"*see  you"});
  ASSERT_TRUE(UserData().FindFriend(ana));
  EXPECT_EQ(UserData().FindFriend(ana)->DisplayName, anasName);
  PlayAs("ana-device");
  EXPECT_EQ(HistoryWith(ben), Texts{"see  you"});
  // The game is not restarted here, so Ana's history would still be in memory if changing accounts
  // did not clear it.
  SwitchTo("cleo-device");
  EXPECT_EQ(HistoryWith(ben), Texts{}) << "the previous account's chat";
}

TEST_F(Friends, AreSeenOnlineAndChatLive) {
  // Held in an optional so that the friend can leave in the middle of the test.
  std::optional<ChatDevice> ben(std::in_place, server.Port(), "ben-device");
  const std::string benId = ben->Api.Id;
  ben->Api.Run("requestFriend", Json::Object({{"FriendPlayFabId", OwnId()}}));
  // The request went to the server past the game; this line makes the game learn of it without a
  // call to UpdateFriendRequests.
  Hear(*ben, "\\friendrequest");
  EXPECT_TRUE(UserData().FriendRequestsContainsUser(benId));
  Session().AcceptFriendRequest(benId, {});
  UserData().UpdateFriendsList();
  Settle();
  EXPECT_TRUE(UserData().FriendRequests.empty());
  EXPECT_EQ(Chat().GetCurrentOnlineUsers(), 1);

  Chat().SendPrivateMessage(benId, "hello");
  EXPECT_EQ(InboxOf(*ben), Texts{"hello"});
  // From another player the offline command is plain text and stays in the history whole and
  // unread. The logout command is not obeyed and leaves no line there.
  Hear(*ben, "\\offline someone else");
  Hear(*ben, "\\logoutallothers:elsewhere");
  EXPECT_EQ(HistoryWith(benId), (Texts{"hello", "*\\offline someone else"}));
  EXPECT_TRUE(Session().MessagesToSelf.empty());

  ben.reset();
  // The server sees the connection close in its own time, which a busy machine may hold up for long.
  WaitUntil([] { return Chat().GetCurrentOnlineUsers() == 0; }, "the friend who left to go offline");
}

TEST_F(Friends, ARefusalIsNeverReportedAsSuccess) {
  EXPECT_TRUE(Await<OptionalError>([](auto done) { Session().RequestFriend("NOBODY", done); }));
  Session().onMessagesUploaded.Subscribe([] { ADD_FAILURE() << "nothing was stored"; });
  Session().UploadLastMessages("NOBODY", {});
  WaitForBackend();
}

TEST_F(Friends, TheLinkComesBackAndRecordsNothingWhileItIsDown) {
  ChatDevice ben(server.Port(), "ben-device");
  Befriend(ben);
  const std::string benId = ben.Api.Id;
  server.Stop();
  // Sent before the game notices the loss, so it enters the history although it is not delivered.
  // Once CanChat is false, sending returns false and "refused" is not recorded.
  Chat().SendPrivateMessage(benId, "lost on the way");
  WaitUntil([] { return !Chat().CanChat(); });
  EXPECT_FALSE(Chat().SendPrivateMessage(benId, "refused"));
  server.Start();
  WaitUntil([] { return Chat().CanChat(); }, "the chat");
  Chat().SendPrivateMessage(benId, "back");
  Settle();
  EXPECT_EQ(HistoryWith(benId), (Texts{"lost on the way", "back"}));
}

TEST_F(Friends, AnotherDeviceOfTheSameAccountLogsThisOneOut) {
  // The same device id opens the same account, so this is a second device of Ana's.
  ChatDevice phone(server.Port(), "ana-device");
  RunSeconds(2.5);
  // Only the form that names a device after the colon brings up the message.
  Hear(phone, "\\logoutallothers");
  EXPECT_FALSE(UIManager::instance()->IsShowing(ScreenNames::PopupGenericMessage));
  Hear(phone, "\\logoutallothers:phone");
  EXPECT_TRUE(UIManager::instance()->IsShowing(ScreenNames::PopupGenericMessage));
}

TEST_F(Friends, OneChallengeIsInProgressAtATime) {
  ChatDevice ben(server.Port(), "ben-device");
  ChatDevice cleo(server.Port(), "cleo-device");
  Befriend(ben);
  Chat().SendMatchRequest(ben.Api.Id, "Ben");
  // Ben's challenge is still open, so nothing goes out to Cleo.
  Chat().SendMatchRequest(cleo.Api.Id, "Cleo");
  EXPECT_EQ(InboxOf(ben), Texts{"\\challenge"});
  EXPECT_EQ(InboxOf(cleo), Texts{});

  // Cleo was not challenged, so her answer must change nothing. Ben's refusal ends his challenge
  // and makes room for the next, and cancelling does the same further down.
  Hear(cleo, "\\challenge accept");
  Hear(ben, "\\challenge decline");
  Chat().SendMatchRequest(cleo.Api.Id, "Cleo");
  Chat().CancelMatchRequest(cleo.Api.Id);
  EXPECT_EQ(InboxOf(cleo), (Texts{"\\challenge", "\\challenge cancel"}));
  EXPECT_NE(GameData::Mode().CurrentGameMode, tarvocore::GameMode::PVPOnlineFriends);

  Chat().SendMatchRequest(ben.Api.Id, "Ben");
  Hear(ben, "\\challenge accept");
  EXPECT_EQ(GameData::Mode().CurrentGameMode, tarvocore::GameMode::PVPOnlineFriends);
  // Challenge commands are not kept as chat lines.
  EXPECT_EQ(HistoryWith(ben.Api.Id), Texts{});
}

TEST_F(Friends, AcceptingOneChallengeDeclinesTheOthersAndAFailedJoinBlocksNothing) {
  ChatDevice ben(server.Port(), "ben-device");
  ChatDevice cleo(server.Port(), "cleo-device");
  Spawn(R"({"NotificationManager": {"NotificationInstances": [{"instanceType": "MatchRequest"}]}})");
  const auto& waiting = NotificationManager::instance()->Queue();
  // With the option off, a challenge is not queued at all.
  GameOptions::instance()->SetMatchRequest(false);
  Hear(ben, "\\challenge");
  EXPECT_TRUE(waiting.empty());
  GameOptions::instance()->SetMatchRequest(true);
  for (ChatDevice* challenger : {&ben, &ben, &cleo})
    Hear(*challenger, "\\challenge");
  // Three challenges came in but Ben's two share one entry, which leaves one for each challenger.
  ASSERT_EQ(waiting.size(), 2u);

  Chat().AcceptMatchRequest(ben.Api.Id);
  EXPECT_EQ(InboxOf(ben), Texts{"\\challenge accept"});
  EXPECT_EQ(InboxOf(cleo), Texts{"\\challenge decline"});
  // Cleo's entry is marked as cancelled rather than taken out of the queue at once.
  EXPECT_TRUE(waiting.back()->isCancelled);

  UIManager::instance()->ClearScreens();
  RunFrames();
  // This goes out only if the challenge accepted from Ben no longer counts as in progress.
  Chat().SendMatchRequest(cleo.Api.Id, "Cleo");
  EXPECT_EQ(InboxOf(cleo), Texts{"\\challenge"});
}

}  // namespace
}  // namespace tarvo
