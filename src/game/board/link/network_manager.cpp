/*
 * Routes the player's messages by game mode, either over `BrokerService` or into the in-process
 * `GameRoom`, and spreads what the link delivers over the receivers on one node. `OnCreate` hooks
 * this object into the link's two callbacks. An offline match needs `NewGameMode` before `Send`
 * has a room to deliver to, and the room reports its result through the handler set there.
 */
#include "game/board/link/network_manager.h"

#include <limits>

#include "base/log.h"
#include "core/combat/player.h"
#include "core/net/packet.h"
#include "core/rules/game_room.h"
#include "game/backend/game_data.h"
#include "game/backend/player/play_fab_user_data.h"
#include "game/backend/title/arenas.h"
#include "game/board/link/broker_service.h"
#include "game/shell/network/battle_server_link.h"
#include "game/shell/screens/ui_manager.h"

namespace tarvo {
namespace {

using tarvocore::GameMode;
using tarvocore::Player;

// The lambda runs during static initialisation for its side effect, filling in the two hooks of
// `BattleServerLink`. The stored value is not read.
[[maybe_unused]] const bool LINKS_THE_BATTLE_SERVER = [] {
  BattleServerLink::IsConnected = [] {
    return GameData::Mode().UsesRemoteServer() && NetworkManager::instance()->IsConnected();
  };
  BattleServerLink::SendAppPause = [](bool paused) {
    using enum tarvocore::MessageCode;
    // The 0 matters only to the in-process room, since `Send` does not pass the player ID over the
    // link.
    NetworkManager::instance()->Send(
        tarvocore::Packet::Create(paused ? AppMinimizationRequest : AppInFocusRequest), 0);
  };
  return true;
}();

std::shared_ptr<Player> Seat(int side, const tarvocore::PlayerLoadout& loadout, int rank) {
  auto player = std::make_shared<Player>(side);
  player->loadout = loadout;
  player->currentRankIndex = rank;
  return player;
}

std::vector<std::string> ArenaIds() {
  std::vector<std::string> ids;
  for (const auto& arena : Arenas::All()) {
    ids.push_back(arena.ID);
  }
  return ids;
}

/// Tells the backend how an offline match ended.
void ReportResult(GameMode mode, Player& winner, Player& opponent, bool opponentLeft) {
  // An offline match in a mode other than these two is not reported.
  if (mode == GameMode::TutorialMatch)
    PlayFabUserData::instance()->FinishTutorialGame(winner, opponent, opponentLeft);
  if (mode == GameMode::PVEWorldTour)
    PlayFabUserData::instance()->FinishTourStage(winner, opponent, opponentLeft);
}

}  // namespace

void NetworkManager::OnCreate() {
  LazySingleton::OnCreate();
  const auto link = BrokerService::instance();
  link->CallabckOnStatusChanged = WhileAlive(this, &NetworkManager::OnStatusChanged);
  link->CallbackOnMessageReceived = WhileAlive(this, &NetworkManager::OnMessageReceived);
}

void NetworkManager::Connect(const std::string& host, int port) {
  ipAddress = host;
  BrokerService::instance()->Connect(host, port);
}

void NetworkManager::Disconnect() {
  // The link can be null here. The event below is raised regardless, even if there was no
  // connection to end.
  if (const auto link = BrokerService::instance()) link->Disconnect();
  onDisconnectFromServer.Raise();
}

bool NetworkManager::IsConnected() const {
  const auto link = BrokerService::instance();
  return link && link->IsConnected();
}

void NetworkManager::Send(tarvocore::PacketPtr msg, int playerID) {
  const auto& mode = GameData::Mode();
  if (mode.CurrentGameMode == GameMode::None) {
    Log::Info("No game mode ");
  } else if (mode.UsesRemoteServer()) {
    // Without a connection the packet is dropped, not kept for later.
    if (IsConnected()) BrokerService::instance()->Send(std::move(msg));
  } else if (const auto room = GameRoom) {
    // The local copy of the pointer keeps the room alive through the call, even if handling the
    // message leads to `Cleanup`.
    room->ProcessGameplayMessage(*msg, playerID);
  }
}

void NetworkManager::NewGameMode(const tarvocore::PlayerLoadout& player1Loadout,
                                 const tarvocore::PlayerLoadout& player2Loadout, int playerRank) {
  const GameMode mode = GameData::Mode().CurrentGameMode;
  const int seed = Engine::Random().Range(0, std::numeric_limits<int>::max());
  GameRoom = std::make_shared<tarvocore::GameRoom>(mode, GameData::SharedBattle(), ArenaIds(),
                                                   Engine::GetClock(), std::make_unique<SeededRandom>(seed));
  // The mode is bound by value, so the result is reported for the mode the match began in. The
  // handler is in place before the players enter.
  GameRoom->onGameFinished = std::bind_front(ReportResult, mode);
  GameRoom->EnterGameRoom(Seat(0, player1Loadout, playerRank), Seat(1, player2Loadout, playerRank),
                          /*isLocal=*/true);
}

void NetworkManager::OnStatusChanged(NETWORK_EVENT status) {
  if (status == NETWORK_EVENT::Connected) Log::Info("Connected");
  if (status == NETWORK_EVENT::Disconnected) Log::Info("Disconnected");
  for (BattleMessageReceiver* receiver : Receivers()) {
    switch (status) {
      case NETWORK_EVENT::Connected:
        receiver->OnConnected();
        break;
      case NETWORK_EVENT::Disconnected:
        receiver->OnDisconnectFromServer();
        break;
      case NETWORK_EVENT::Error:
        receiver->SetErrorMessage(
            UIManager::TranslateTerm("IDS_TARVO_D01_UI_SYSTEM_MATCHMAKING_DESC_SERVERNOTAVAILABLE"));
        break;
    }
  }
}

void NetworkManager::OnMessageReceived(tarvocore::Packet& msg) {
  for (BattleMessageReceiver* receiver : Receivers()) {
    // The receivers share one packet, so its position is set back before each of them. Otherwise
    // the second would start reading where the first stopped.
    msg.SetPositionToHeader();
    receiver->OnMessageReceived(msg);
  }
}

// Built afresh for each event or message, so the raw pointers are not kept between deliveries.
// Without a `messageReceiver` the list is empty and the delivery goes nowhere.
std::vector<BattleMessageReceiver*> NetworkManager::Receivers() const {
  if (!messageReceiver) return {};
  return messageReceiver->GetNode().GetAll<BattleMessageReceiver>();
}

}  // namespace tarvo
