/*
 * Connects the game's network manager to a server in the same process and checks what passes
 * between them. The server greets each connection with three messages and queues what it receives,
 * while a receiver component notes what the game's side is told. Answers arrive at no fixed frame,
 * so the tests wait for a condition, and they destroy the server to play a lost or unreachable
 * one. The last test opens no connection and sends to a local room instead.
 */
#include <gmock/gmock.h>

#include "core/net/network_service.h"
#include "core/rules/game_room.h"
#include "game/backend/game_data.h"
#include "game/board/link/network_manager.h"
#include "game/board/link/remote_server.h"
#include "game/shell/app_state.h"
#include "game/shell/screens/ui_manager.h"
#include "support/engine_test.h"
#include "support/title_data.h"

namespace tarvo {
namespace {

using tarvocore::GameMode;
using tarvocore::MessageCode;
using tarvocore::Packet;
using testing::ElementsAre;

/// Notes what it is told, and in which frame.
struct Receiver : Component, BattleMessageReceiver {
  void OnConnected() override { Heard.push_back("connected"); }
  void OnDisconnectFromServer() override { Heard.push_back("disconnected"); }
  void SetErrorMessage(const std::string&) override { Heard.push_back("error"); }
  void OnMessageReceived(Packet& message) override {
    // The code has to be popped before the text, as a packet is read front to back. Messages with
    // another code are left out of the notes.
    if (message.PopMessageCode() != MessageCode::DebugMessageResponse) return;
    Texts.push_back(message.PopString());
    Frames.insert(Time::FrameCount());
  }

  std::vector<std::string> Heard;
  std::vector<std::string> Texts;
  // A set, so messages handed over in the same frame count once: three texts in three frames give
  // size 3.
  std::set<std::int64_t> Frames;
};

/// The far end greets each connection with three messages in one write, and queues what it receives.
class LinkTest : public EngineTest {
 protected:
  LinkTest() : EngineTest({.Content = true}) {
    // Installed before Listen, so no connection can arrive without a greeting.
    server->SessionCreated = [this](const std::shared_ptr<tarvocore::UserToken>& token) {
      token->SetPeer(std::make_shared<RemoteServer>(token, atServer));
      for (const char* text : {"one", "two", "three"}) {
        token->Send(*Packet::Create(MessageCode::DebugMessageResponse, text));
      }
    };
    server->Initialize(/*isBattleServer=*/true);
    // Port 0 lets the system choose a free one; the returned number is the port to connect to.
    port = server->Listen("127.0.0.1", 0, 8);
    network->messageReceiver = receiver;
    // Send goes over the connection in this mode; the offline test switches to another to reach
    // the room.
    GameData::Mode().CurrentGameMode = GameMode::PVPOnline;
  }

  // Declared before the server, whose callback uses it, and therefore destroyed after it.
  const std::shared_ptr<NetworkEventManager> atServer = std::make_shared<NetworkEventManager>();
  // Optional so that a test can destroy the server halfway through.
  std::optional<tarvocore::NetworkService> server{std::in_place};
  int port = 0;
  Receiver& receiver = Node::Create("Receiver").Add<Receiver>();
  const Handle<NetworkManager> network = NetworkManager::instance();
};

TEST_F(LinkTest, HandsOverOneMessageAFrameAndReportsALostServer) {
  // Nothing is connected yet, so this message is lost and not kept for later: the first one the
  // server gets below is the RoundFinalizeRequest.
  network->Send(Packet::Create(MessageCode::AppMinimizationRequest), 0);
  network->Connect("127.0.0.1", port);
  WaitUntil([&] { return receiver.Texts.size() == 3; });
  EXPECT_THAT(receiver.Texts, ElementsAre("one", "two", "three"));
  EXPECT_EQ(receiver.Frames.size(), 3);

  network->Send(Packet::Create(MessageCode::RoundFinalizeRequest), 0);
  WaitUntil([&] { return atServer->HasMessage(); });
  EXPECT_EQ(atServer->DequeueNetworkMessage()->PopMessageCode(), MessageCode::RoundFinalizeRequest);

  server.reset();
  WaitUntil([&] { return receiver.Heard.size() == 2; });
  EXPECT_THAT(receiver.Heard, ElementsAre("connected", "disconnected"));
}

TEST_F(LinkTest, TheServerHearsOfAPauseOnlyWhileItWaitsForThePlayer) {
  using enum AppState::MatchmakingState;
  Spawn(R"({"GameManager": {"homeScreenPath": "", "isInTestbedMode": true}})");
  UIManager::instance();
  network->Connect("127.0.0.1", port);
  WaitUntil([&] { return receiver.Texts.size() == 3; });
  // PlayingGame comes first and must send nothing. If it did, its messages would be at the head of
  // the queue and the order below would not match.
  for (const auto state : {PlayingGame, LoadingGame}) {
    AppState::instance()->MatchmakeState = state;
    Engine::Current().SetPaused(true);
    Engine::Current().SetPaused(false);
  }
  // Marks the end of the sequence: finding it right after the two pause messages proves that
  // nothing else was sent.
  network->Send(Packet::Create(MessageCode::RoundFinalizeRequest), 0);

  for (const MessageCode code : {MessageCode::AppMinimizationRequest, MessageCode::AppInFocusRequest,
                                 MessageCode::RoundFinalizeRequest}) {
    WaitUntil([&] { return atServer->HasMessage(); });
    EXPECT_EQ(atServer->DequeueNetworkMessage()->PopMessageCode(), code);
  }
}

TEST_F(LinkTest, ADisconnectDuringTheConnectLeavesNothingOpen) {
  network->Connect("127.0.0.1", port);
  network->Disconnect();
  const auto realTime = Engine::ExpectAnswer();
  // Waits for the server's view, since the client could call itself disconnected while its socket
  // was still open.
  WaitUntil([&] { return atServer->HasEvent(); }, "the server to see the connection close");
  EXPECT_FALSE(network->IsConnected());
}

TEST_F(LinkTest, AnUnreachableServerIsOneError) {
  // A host name is refused at once by an exception to the caller, whereas a numeric address that
  // nobody answers is reported later through the receiver.
  EXPECT_THROW(network->Connect("localhost", port), tarvocore::NetworkError);
  server.reset();
  // The port was listened on a moment ago, but the server is gone now.
  network->Connect("127.0.0.1", port);
  WaitUntil([&] { return !receiver.Heard.empty(); });
  // Leaves time for a second error or a stray "disconnected" to show up.
  RunFrames(10);
  EXPECT_THAT(receiver.Heard, ElementsAre("error"));
}

TEST_F(LinkTest, OfflineMessagesGoStraightToTheRoomWhileThereIsOne) {
  GameData::SetBattle(RealBattleData());
  GameData::Mode().CurrentGameMode = GameMode::PVEWorldTour;
  const auto loadout = tarvocore::PlayerLoadout::DefaultPlayer1Loadout();
  network->NewGameMode(loadout, loadout, /*playerRank=*/-1);
  network->Send(Packet::Create(MessageCode::BattleStartRequest, true), 0);
  // True shows that the request reached the room and left it something to hand to player 0.
  EXPECT_TRUE(network->GameRoom->PushMessageToPlayer(0));

  network->Cleanup();
  // There is no room any more; the test passes if this send simply returns.
  network->Send(Packet::Create(MessageCode::RoundFinalizeRequest), 0);
}

}  // namespace
}  // namespace tarvo
