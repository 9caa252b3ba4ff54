/*
 * Runs the chat client against a real server process, first as bare connections and then through
 * the game's own controller. Join logs a player in, fetches a chat token and opens a connection
 * whose callbacks add lines to Heard. Hear waits for enough lines and takes them, so that a check
 * sees just what came since the one before. The later tests kill the server or spoil the token and
 * follow CanChat.
 */
#include "services/chat_connection.h"

#include <fmt/core.h>

#include <algorithm>
#include <deque>

#include "game/shell/screens/ui_manager.h"
#include "game/social/chat/photon_controller.h"
#include "services/launch_settings.h"
#include "support/api_client.h"
#include "support/backend_test.h"
#include "support/screen_test.h"

namespace tarvo {
namespace {

using testing::ElementsAre;

/// A connection that is serviced every frame, and what it has heard.
class Chatter final : public ChatListener, public Tracked {
 public:
  // The subscription can outlast the connection, since a callback may reset it, so each frame
  // checks the optional before servicing it.
  Chatter(std::string id, const std::string& token) : Id(std::move(id)) {
    Connection.emplace(*this, Id, token);
    Engine::On(Phase::Answers).Subscribe(this, [this] {
      if (Connection) Connection->Service();
    });
  }

  std::string Id;
  std::optional<ChatConnection> Connection;
  std::vector<std::string> Heard;

 private:
  void OnConnected() override { Heard.push_back("connected"); }
  void OnDisconnected() override { Heard.push_back("disconnected"); }
  void OnStatusUpdate(const std::string& user, int status) override {
    Heard.push_back(fmt::format("{} is {}", user, status));
  }
  void OnPrivateMessage(const std::string& sender, const std::string& message, const std::string&) override {
    Heard.push_back(sender + ": " + message);
    // Destroys the connection from within its own Service call. The sender's line is echoed to him
    // as well, so the id check lets Ana send "leave" and stay connected while Ben drops out.
    if (message == "leave" && sender != Id) Connection.reset();
  }
};

class Chat : public BackendTest {
 protected:
  // Id and token come from one API session, so they belong to one account. The status is refused
  // at first because the connection is not up until it has been serviced, which the wait for
  // "connected" then does.
  std::unique_ptr<Chatter> Join(const std::string& deviceId) {
    ApiClient& player = players.emplace_back(server.Port());
    player.LogIn(deviceId);
    const Json answer = player.Call("GetChatToken", Json::Object({{"AppId", tarvocore::CHAT_APP_ID}}));
    auto chatter = std::make_unique<Chatter>(player.Id, answer["Token"].AsString());
    EXPECT_FALSE(chatter->Connection->SetOnlineStatus(ChatConnection::STATUS_ONLINE));
    EXPECT_THAT(Hear(*chatter, 1), ElementsAre("connected"));
    return chatter;
  }

  /// Presence and plain lines pass only between friends.
  void Befriend(const Chatter& one, const Chatter& other) {
    ApiClient& asker = PlayerOf(one);
    asker.Run("requestFriend", Json::Object({{"FriendPlayFabId", other.Id}}));
    PlayerOf(other).Run("acceptFriendRequest", Json::Object({{"FriendPlayFabId", one.Id}}));
  }

  // The chatter has to come from Join, which puts its account into players; the result of the
  // search is dereferenced directly.
  ApiClient& PlayerOf(const Chatter& chatter) {
    return *std::ranges::find(players, chatter.Id, &ApiClient::Id);
  }

  // Waits for at least count lines but takes all that are there, so a surplus line that came in
  // time fails an ElementsAre check.
  std::vector<std::string> Hear(Chatter& chatter, std::size_t count) {
    const auto expected = Engine::ExpectAnswer();
    WaitUntil([&] { return chatter.Heard.size() >= count; }, "the chat");
    return std::exchange(chatter.Heard, {});
  }

  /// Each chatter's account, which stays in place.
  std::deque<ApiClient> players;
};

TEST_F(Chat, CarriesMessagesAndPresence) {
  const auto ana = Join("the-device-of-ana");
  const auto ben = Join("the-device-of-ben");
  Befriend(*ana, *ben);
  ana->Connection->AddFriends({ben->Id});
  // Ben's status in Join was refused, so he still counts as 0 until he sets it again below.
  EXPECT_THAT(Hear(*ana, 1), ElementsAre(ben->Id + " is 0"));
  ben->Connection->SetOnlineStatus(ChatConnection::STATUS_ONLINE);
  EXPECT_THAT(Hear(*ana, 1), ElementsAre(ben->Id + " is 2"));

  // Backslash, quotes and non-ASCII letters must arrive unchanged, on the sender's side too.
  ben->Connection->SendPrivateMessage(ana->Id, "\\challenge \"¡ya!\"");
  EXPECT_THAT(Hear(*ana, 1), ElementsAre(ben->Id + ": \\challenge \"¡ya!\""));
  EXPECT_THAT(Hear(*ben, 1), ElementsAre(ben->Id + ": \\challenge \"¡ya!\""));

  // Ben drops his connection inside its callback, with another message behind that one.
  ana->Connection->SendPrivateMessage(ben->Id, "leave");
  ana->Connection->SendPrivateMessage(ben->Id, "unheard");
  // Three lines are due: the echoes of her two messages and Ben's change to 0. Contains leaves
  // their order open.
  EXPECT_THAT(Hear(*ana, 3), testing::Contains(ben->Id + " is 0"));
  EXPECT_THAT(ben->Heard, ElementsAre(ana->Id + ": leave"));
}

TEST_F(Chat, EveryFailureIsReportedOnce) {
  const auto lost = Join("the-device-of-ana");
  Chatter impostor(lost->Id, "a-guessed-token");
  EXPECT_THAT(Hear(impostor, 1), ElementsAre("disconnected"));

  server.Kill();
  EXPECT_THAT(Hear(*lost, 1), ElementsAre("disconnected"));
  // The first address is well formed with no server behind it, the second is no address; both must
  // end in the same single report.
  for (const std::string& url : {server.Url(), std::string("no address")}) {
    LaunchSettings::Current().ServerUrl = url;
    Chatter late(lost->Id, "token");
    WaitUntil([&] { return !late.Heard.empty(); });
    // Runs on after the first report so that a second one would have time to show.
    RunSeconds(5);
    EXPECT_THAT(late.Heard, ElementsAre("disconnected"));
  }
  EXPECT_TRUE(lost->Heard.empty());
}

TEST_F(Chat, TheGameReconnectsAfterTheServerRestarts) {
  const auto canChat = [] { return PhotonController::instance()->CanChat(); };
  LogIn();
  WaitUntil(canChat, "the chat");
  server.Kill();
  // The loss has to be seen first, or the last wait could pass on the old connection.
  WaitUntil([&] { return !canChat(); }, "the loss");
  server.Start();
  WaitUntil(canChat, "the chat to return");
}

TEST_F(Chat, ARefusedTokenIsReplacedByAFreshOne) {
  const auto canChat = [] { return PhotonController::instance()->CanChat(); };
  LogIn();
  WaitUntil(canChat, "the chat");
  // The open connection has already been let in, so the bad token is first put to use when the
  // game reconnects.
  Session().PhotonAuthentication = "a-refused-token";
  server.Kill();
  WaitUntil([&] { return !canChat(); }, "the loss");
  server.Start();
  WaitUntil(canChat, "the chat with a fresh token");
  EXPECT_NE(Session().PhotonAuthentication, "a-refused-token");
}

/// A chat that lets each player in on one device only.
class OneDeviceChat : public BackendTest {
 protected:
  OneDeviceChat() : BackendTest({.Content = true}, {.Arguments = {"--chat-devices", "1"}}) {
    ScreenTest::StartScreenSystem();
  }
};

TEST_F(OneDeviceChat, TokensRefusedTimeAfterTimeEndInAMessageAndNoMoreAttempts) {
  PhotonController& chat = *PhotonController::instance();
  LogIn();
  WaitUntil([&] { return chat.CanChat(); }, "the chat");
  // Frees the one place; otherwise the other device would be the one turned away.
  chat.Disconnect();
  // Another device of the same player holds the one place.
  Chatter other(Session().PlayFabId, Session().PhotonAuthentication);
  WaitUntil([&] { return !other.Heard.empty(); }, "the other device in the chat");
  ASSERT_THAT(other.Heard, ElementsAre("connected"));

  std::set<std::string> tokens;
  chat.Init();
  WaitUntil(
      [&] {
        // Sampled at each check of the wait. A set ignores repeats, so it grows only when the
        // token is replaced: one at the start and three replacements make 4.
        tokens.insert(Session().PhotonAuthentication);
        return UIManager::instance()->IsShowing(ScreenNames::PopupGenericMessage);
      },
      "the message", 60);
  EXPECT_EQ(tokens.size(), 4u) << "the first token and three fresh ones";
  RunSeconds(10);
  // A further replacement during the ten seconds would be a fifth entry.
  tokens.insert(Session().PhotonAuthentication);
  EXPECT_EQ(tokens.size(), 4u) << "no more attempts";
  EXPECT_FALSE(chat.CanChat());
}

}  // namespace
}  // namespace tarvo
