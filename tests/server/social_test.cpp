/*
 * Checks friendships, stored messages and live chat through two channels: ApiClient calls change
 * and read a player's records, while each ChatClient is one device on the chat connection. A
 * device gets in with a token fetched through the player's API client, and changes to a friendship
 * made by API calls take effect on devices already connected. Silence is tested without waiting:
 * ExpectQuiet asks a question and requires its answer to be the next thing received. Each test
 * therefore has to receive the messages it expects before it calls ExpectQuiet on that device.
 */
#include "server_test.h"

namespace tarvo {
namespace {

class Social : public ServerTest {
 protected:
  // Replaces the text of a match request, so the test of strangers' texts shows that the chat
  // follows the title data. The JSON escape yields \duel with one backslash.
  Social() : ServerTest({.TitleData = {{"GameplayConstants", R"({"MatchRequestMessage": "\\duel"})"}}}) {}

  static Json Line(const ApiClient& addressee, std::string_view text) {
    return Json::Object({{"type", "private"}, {"to", addressee.Id}, {"message", text}});
  }

  static void Befriend(ApiClient& one, ApiClient& other) {
    one.Run("requestFriend", Naming(other));
    other.Run("acceptFriendRequest", Naming(one));
  }

  static Json Naming(const ApiClient& player) { return Json::Object({{"FriendPlayFabId", player.Id}}); }

  // A message by `sender`, to be filed in the history of `owner` under `partner`. The three are
  // separate so that tests can combine them in ways the server must refuse.
  static Json Offline(const ApiClient& sender, const ApiClient& owner, const ApiClient& partner) {
    return Json::Object({{"Message", Json::Object({{"Sender", sender.Id}, {"Message", "¡hola!"}})},
                         {"playFabAccountID", owner.Id},
                         {"targetPlayfabID", partner.Id}});
  }

  // The token is a Json, not a string, so that a test can also send one of the wrong type.
  static Json Auth(const std::string& id, const Json& token) {
    return Json::Object({{"type", "auth"}, {"username", id}, {"token", token}});
  }

  static Json ChatToken(ApiClient& player) {
    return player.Call("GetChatToken", Json::Object({{"AppId", tarvocore::CHAT_APP_ID}}))["Token"];
  }

  /// Also shows that nothing else was waiting to be received.
  static void ExpectQuiet(ChatClient& device) {
    // Answers arrive in order, so a message that was already waiting would be received in place of
    // this one and fail the comparison. Subscribing again is answered the same way, which lets a
    // test call this repeatedly on one device.
    device.Send(R"({"type": "subscribe", "channels": ["channelA"]})"_json);
    EXPECT_EQ(device.Receive(),
              R"({"type": "subscribed", "channels": ["channelA"], "results": [true]})"_json);
  }

  // Connects one more device for the player. It stays online as long as the returned pointer
  // lives; resetting or dropping the pointer disconnects it.
  std::unique_ptr<ChatClient> GoOnline(ApiClient& player) {
    auto device = std::make_unique<ChatClient>(server.Port());
    device->Send(Auth(player.Id, ChatToken(player)));
    EXPECT_EQ(device->Receive()["type"], "connected");
    // Setting a status brings its sender no answer. The round trip after it is answered later, so
    // the status is in place when the device is handed out.
    device->Send(R"({"type": "setStatus", "status": 2})"_json);
    ExpectQuiet(*device);
    return device;
  }

  ApiClient bea = NewPlayer("Bea");
  ApiClient cai = NewPlayer("Cai");
};

TEST_F(Social, AFriendshipNeedsBothPlayers) {
  ana.Run("requestFriend", Naming(bea));
  // Asking twice must leave a single entry in bea's list.
  ana.Run("requestFriend", Naming(bea));
  EXPECT_EQ(bea.Stored("FriendRequests"),
            Json::Array({Json::Object({{"PlayFabId", ana.Id}, {"Username", "Ana"}})}));
  // Only the player who was asked can accept, so ana cannot confirm her own request. Bea's
  // rejection then clears it from ana's outgoing list too.
  EXPECT_EQ(ana.Run("acceptFriendRequest", Naming(bea))["accepted"], false);
  EXPECT_EQ(bea.Run("rejectFriendRequest", Naming(ana))["processed"], true);
  EXPECT_EQ(ana.Stored("OutgoingFriendRequests").Size(), 0u);

  ana.Run("requestFriend", Naming(bea));
  ana.Run("cancelFriendRequest", Naming(bea));
  EXPECT_EQ(bea.Run("acceptFriendRequest", Naming(ana))["accepted"], false);

  ana.Run("requestFriend", Naming(bea));
  // Requests that cross make a friendship without either side accepting.
  bea.Run("requestFriend", Naming(ana));
  EXPECT_EQ(ana.Call("GetFriendsList")["Friends"].At(0)["DisplayName"], "Bea");
  EXPECT_TRUE(ana.IsRefused("requestFriend", Naming(bea)));
  ana.Run("removeFriend", Naming(bea));
  EXPECT_EQ(bea.Call("GetFriendsList")["Friends"].Size(), 0u);
}

TEST_F(Social, MessagesAreStoredOnlyFromTheCallerToAFriend) {
  ana.Run("requestFriend", Naming(bea));
  bea.Run("acceptFriendRequest", Naming(ana));
  // Three ways to get it wrong: ana writes in bea's name, ana files her message under cai in bea's
  // history, and cai writes to bea without being her friend.
  EXPECT_TRUE(ana.IsRefused("addOfflineMessage", Offline(bea, bea, ana)));
  EXPECT_TRUE(ana.IsRefused("addOfflineMessage", Offline(ana, bea, cai)));
  EXPECT_TRUE(cai.IsRefused("addOfflineMessage", Offline(cai, bea, cai)));

  // The sender files both copies, one in bea's history under ana and one in her own under bea.
  ana.Run("addOfflineMessage", Offline(ana, bea, ana));
  ana.Run("addOfflineMessage", Offline(ana, ana, bea));
  Json messages = bea.Stored("ChatHistory")[ana.Id]["Messages"];
  ASSERT_EQ(messages.Size(), 1u);
  EXPECT_EQ(messages.At(0)["Message"], "¡hola!");

  // Marks only bea's copy as read. Ana's must still hold 0 afterwards, as the two histories are
  // stored separately.
  messages.AsArray()[0].Set("IsRead", 1);
  bea.Run("storeRecentMessages", Json::Object({{"Messages", messages.Dump()}, {"FriendPlayfabID", ana.Id}}));
  EXPECT_EQ(bea.Stored("ChatHistory")[ana.Id]["Messages"], messages);
  EXPECT_EQ(ana.Stored("ChatHistory")[bea.Id]["Messages"].At(0)["IsRead"], 0);
}

TEST_F(Social, APrivateMessageReachesEveryDeviceAndEchoesOnce) {
  Befriend(ana, bea);
  const auto anaPhone = GoOnline(ana);
  const auto anaDesk = GoOnline(ana);
  const auto beaPhone = GoOnline(bea);
  const auto beaDesk = GoOnline(bea);
  for (const ApiClient* addressee : {&bea, &ana}) {
    // Claims cai as the sender; the receivers must see ana, the player the connection belongs to.
    anaPhone->Send(
        Json::Object({{"type", "private"}, {"to", addressee->Id}, {"message", "hi"}, {"sender", cai.Id}}));
    // The echo goes to the sending device alone, so anaDesk gets nothing when ana writes to bea.
    // When ana writes to herself, both her devices are addressees and the phone must still get one
    // copy, not a second as echo.
    const auto receivers =
        addressee == &bea ? std::vector{&anaPhone, &beaPhone, &beaDesk} : std::vector{&anaPhone, &anaDesk};
    for (const auto* device : receivers)
      EXPECT_EQ((*device)->Receive()["sender"], ana.Id);
    for (const auto* device : {&anaPhone, &anaDesk, &beaPhone, &beaDesk})
      ExpectQuiet(**device);
  }
}

TEST_F(Social, APlayerIsOnlineUntilTheLastDeviceLeaves) {
  Befriend(ana, bea);
  const auto watcher = GoOnline(ana);
  watcher->Send(Json::Object({{"type", "addFriends"}, {"users", Json::Array({bea.Id})}}));
  EXPECT_EQ(watcher->Receive()["status"], 0);
  auto phone = GoOnline(bea);
  auto desk = GoOnline(bea);
  // Bea's two devices bring one report. A second one would turn up in the watcher's ExpectQuiet
  // below.
  EXPECT_EQ(watcher->Receive(), Json::Object({{"type", "status"}, {"user", bea.Id}, {"status", 2}}));
  phone.reset();
  ExpectQuiet(*desk);
  ExpectQuiet(*watcher);
  desk.reset();
  EXPECT_EQ(watcher->Receive()["status"], 0);

  watcher->Send(Json::Object({{"type", "removeFriends"}, {"users", Json::Array({bea.Id})}}));
  ExpectQuiet(*watcher);
  // The device is dropped at once, so bea comes and goes, and neither change may reach a watcher
  // that removed her.
  GoOnline(bea);
  ExpectQuiet(*watcher);
}

TEST_F(Social, StrangersGetOnlyTheTextsOfFriendshipsAndChallenges) {
  Befriend(ana, bea);
  const auto anaPhone = GoOnline(ana);
  const auto beaPhone = GoOnline(bea);
  const auto caiPhone = GoOnline(cai);
  // Cai is a friend of neither, so this must bring no status. Otherwise the first message received
  // below would not be a control text.
  caiPhone->Send(Json::Object({{"type", "addFriends"}, {"users", Json::Array({ana.Id, bea.Id})}}));
  const std::vector<std::string> controls = {"\\friendrequest", "\\challenge decline", "\\duel",
                                             "\\duel accept", "\\removefriend"};
  // These are dropped without an answer: a control text must match exactly, so a trailing space or
  // an unlisted word after \duel is enough to stop it. They go out first, so one let through would
  // arrive ahead of the controls.
  for (const std::string_view text : {"hello", "\\friendrequest ", "\\duel refuse"})
    caiPhone->Send(Line(ana, text));
  for (const std::string& text : controls)
    caiPhone->Send(Line(ana, text));
  for (const auto* device : {&anaPhone, &caiPhone}) {
    for (const std::string& text : controls) {
      const Json message = (*device)->Receive();
      EXPECT_EQ(message["sender"], cai.Id);
      EXPECT_EQ(message["message"], text);
    }
  }
  ExpectQuiet(*caiPhone);

  beaPhone->Send(Json::Object({{"type", "addFriends"}, {"users", Json::Array({ana.Id})}}));
  EXPECT_EQ(beaPhone->Receive()["status"], 2);
  beaPhone->Send(Line(ana, "hello"));
  EXPECT_EQ(anaPhone->Receive()["message"], "hello");
  EXPECT_EQ(beaPhone->Receive()["message"], "hello");

  ana.Run("removeFriend", Naming(bea));
  // Ending the friendship by API call cuts off the open connections: the text reaches neither
  // player, not even as an echo, and ana's change of status below is no longer reported to bea.
  beaPhone->Send(Line(ana, "still there?"));
  ExpectQuiet(*beaPhone);
  ExpectQuiet(*anaPhone);
  anaPhone->Send(R"({"type": "setStatus", "status": 0})"_json);
  ExpectQuiet(*anaPhone);
  ExpectQuiet(*beaPhone);
}

TEST_F(Social, ChatClosesOnStrangersAndFloods) {
  // Four bad openings: ana's token under bea's id, a login ticket in place of a chat token, a
  // number as token, and a message before any auth. Each gets one error, and the empty Json
  // received next stands for the closed connection.
  for (const Json& opening : {Auth(bea.Id, ChatToken(ana)), Auth(ana.Id, ana.Ticket), Auth(ana.Id, 7),
                              Json::Object({{"type", "private"}, {"to", ana.Id}, {"message", "hi"}})}) {
    ChatClient stranger(server.Port());
    stranger.Send(opening);
    EXPECT_EQ(stranger.Receive()["type"], "error") << opening.Dump();
    EXPECT_EQ(stranger.Receive(), Json());
  }
  const auto flooder = GoOnline(ana);
  for (int count = 0; count < 1000; ++count)
    flooder->Send(R"({"type": "setStatus", "status": 2})"_json);
  // The status changes themselves bring no answers, so the first thing to receive is the refusal,
  // which must come somewhere within the 1000 messages.
  EXPECT_EQ(flooder->Receive()["message"], "too many messages");
}

}  // namespace
}  // namespace tarvo
