// The end of a match, from the referee's outcome to the result screen.

#include "core/net/network_service.h"
#include "game/board/link/network_manager.h"
#include "game/board/link/remote_server.h"
#include "game/shell/screens/ui_manager.h"
#include "support/battle_test.h"

namespace tarvo {
namespace {

using tarvocore::GameMode;
using tarvocore::GameOutcome;

class GameOverTest : public BattleTest {
 protected:
  /// A battle server on loopback that greets nobody and sends nothing.
  int OpenSilentServer() {
    battleServer.emplace();
    battleServer->SessionCreated = [this](const std::shared_ptr<tarvocore::UserToken>& token) {
      token->SetPeer(std::make_shared<RemoteServer>(token, atServer));
    };
    battleServer->Initialize(/*isBattleServer=*/true);
    return battleServer->Listen("127.0.0.1", 0, 8);
  }

  /// A frozen ranked match, linked to a battle server that says nothing.
  Handle<NetworkManager> StartOnlineBattle() {
    StartBattle(Match(), GameMode::PVPOnline);
    FreezeBoards();
    auto network = NetworkManager::instance();
    network->Connect("127.0.0.1", OpenSilentServer());
    WaitUntil([&] { return network->IsConnected(); }, "the connection");
    return network;
  }

  const std::shared_ptr<NetworkEventManager> atServer = std::make_shared<NetworkEventManager>();
  std::optional<tarvocore::NetworkService> battleServer;
};

TEST_F(GameOverTest, AServerThatIsGoneBeforeTheResultLeavesTheResultEmpty) {
  const auto network = StartOnlineBattle();

  // The opponent leaves, so that the knock-out follows at once.
  Receive(tarvocore::MessageCode::GameOverResponse, GameOutcome::Player1Win, true, 30, 28, 61.5, 12, 4);
  WaitForVictory();
  battleServer.reset();
  // Well before the silence of a server that is still there would count as the end.
  WaitUntil([] { return UIManager::instance()->IsShowing(ScreenNames::MatchResult); }, "the result screen",
            5);
  EXPECT_FALSE(network->IsConnected());
  WaitForNode("ContinueButton");
}

TEST_F(GameOverTest, ADamagedMessageFromTheServerEndsTheMatchAsALostConnection) {
  const auto network = StartOnlineBattle();

  // Without this pair the board would wait for the rest of the match.
  Receive(tarvocore::MessageCode::P1EndTurnResponse, "5,9,0,0,6");
  EXPECT_EQ(TakeErrors().size(), 1u);
  EXPECT_FALSE(network->IsConnected());
  WaitUntil([this] { return atServer->HasEvent(); }, "the server to see the link close");
  // The player is told that the match was cut off, and is let go.
  WaitUntil([] { return UIManager::instance()->IsShowing(ScreenNames::PopupGenericMessage); }, "the popup");
}

}  // namespace
}  // namespace tarvo
