/*
 * Opens the connection screen for a ranked or a friend match and turns its result into the battle
 * screen. Both entry points set the game mode first and then meet in ConnectToServer, which passes
 * an option only for a friend match and subscribes to the screen's two events. A cancel closes the
 * screen; an established connection is read from the packet, after which the screen closes and the
 * battle opens.
 */
#include "game/social/matchmaking/matchmaking_controller.h"

#include "core/data/pvp_rank.h"
#include "core/rules/friend_ticket.h"
#include "game/backend/analytics/tarvo_event.h"
#include "game/backend/game_data.h"
#include "game/backend/session/play_fab_manager.h"
#include "game/battle/director/battle_manager.h"
#include "game/battle/setup/battle_parameters.h"
#include "game/home/home_screen.h"
#include "game/shell/app_state.h"
#include "game/shell/screens/ui_manager.h"
#include "game/social/matchmaking/connection_screen.h"

namespace tarvo {
namespace {

using tarvocore::GameMode;
using tarvocore::PlayerLoadout;

const RegisterComponent<MatchmakingController> REGISTRATION("MatchmakingController");

// Runs while statics are initialised, so the home screen can start a search without knowing this
// class. The inner lambda looks the controller up when it is called, as there may be none yet at
// this point.
[[maybe_unused]] const bool SEARCHES_FROM_HOME = [] {
  HomeScreen::StartRankedSearch = [] { MatchmakingController::instance()->SearchForOpponent(); };
  return true;
}();

ConnectionScreen* FindConnectionScreen() {
  return UIManager::instance()->GetScreen<ConnectionScreen>(ScreenNames::ConnectionScreen);
}

/// Reads what follows the opponent's id in the battle information.
std::shared_ptr<BattleParameters> ReadBattle(tarvocore::Packet& info) {
  // The reads follow the packet's order, with the player's own loadout before the opponent's.
  // Moving one would garble everything after it.
  const std::string arena = info.PopString();
  const std::string rankId = info.PopString();
  const std::string opponentName = info.PopString();
  const int opponentPoints = info.PopInt32();
  const PlayerLoadout own = PlayerLoadout::CreateFromPacket(info);
  const PlayerLoadout opposing = PlayerLoadout::CreateFromPacket(info);

  auto battle =
      std::make_shared<BattleParameters>(BattleMode::Default, own, opposing, opponentName, opponentPoints);
  battle->Arena = arena.empty() ? PlayFabManager::instance()->DefaultArena() : arena;
  battle->ChosenRank = GameData::Ranks().GetById(rankId);
  return battle;
}

}  // namespace

void MatchmakingController::SearchForOpponent() {
  AppState::instance()->MatchmakeState = AppState::MatchmakingState::FindingGame;
  // The connection screen reads this mode to choose its route, so it is set before the screen
  // opens.
  GameData::Mode().CurrentGameMode = GameMode::PVPOnline;
  ConnectToServer("", "", "");
}

void MatchmakingController::EnterFriendMatch(const std::string& challengerId,
                                             const std::string& challengedPlayerId,
                                             const std::string& opponentDisplayName) {
  GameData::Mode().CurrentGameMode = GameMode::PVPOnlineFriends;
  ConnectToServer(challengerId, challengedPlayerId, opponentDisplayName);
}

void MatchmakingController::ConnectToServer(const std::string& challengerId,
                                            const std::string& challengedPlayerId,
                                            const std::string& opponentDisplayName) {
  ScreenOptions options;
  // Empty options are what the connection screen takes for a ranked match.
  if (!challengerId.empty() && !challengedPlayerId.empty()) {
    options = {ConnectionScreen::FriendMatchParameters{
        tarvocore::GetFriendMatchRoomTicket(challengerId, challengedPlayerId), opponentDisplayName}};
  }
  const auto watch = [this](ConnectionScreen& screen) {
    DisconnectConnectionScreenEvents();  // It may have been open already.
    screen.onCancel.Subscribe(this, &MatchmakingController::CancelConnection);
    screen.onConnectionEstablished.Subscribe(this, &MatchmakingController::OnConnectionEstablished);
    TarvoEvent::instance()->LogMatchMakingStarted();
  };
  UIManager::instance()->ShowScreen<ConnectionScreen>(ScreenNames::ConnectionScreen, std::move(options),
                                                      watch);
}

void MatchmakingController::OnConnectionEstablished(tarvocore::Packet& gameInitData) {
  const auto game = AppState::instance();
  // The id comes first in the packet, and ReadBattle relies on its having been popped.
  BattleManager::instance()->OpponentPlayFabId = gameInitData.PopString();
  game->MatchmakeState = AppState::MatchmakingState::LoadingGame;
  // Everything is read before the screen closes, since the packet is good only during this call.
  const auto battle = ReadBattle(gameInitData);
  CancelConnection();
  // If the flag is set the battle stays closed. It is cleared either way, so that it does not
  // block the next match.
  if (!game->IsDisconnectedFromBattleServer) UIManager::instance()->ShowScreen(ScreenNames::Battle, {battle});
  game->IsDisconnectedFromBattleServer = false;
}

void MatchmakingController::CancelConnection() {
  // This is also the handler for onCancel, where the screen leaves closing to its subscriber. The
  // events are dropped first, so that nothing the exit sets off comes back here.
  DisconnectConnectionScreenEvents();
  if (auto* screen = FindConnectionScreen()) screen->Exit();
}

void MatchmakingController::DisconnectConnectionScreenEvents() {
  auto* screen = FindConnectionScreen();
  if (!screen) return;
  screen->onCancel.Unsubscribe(this);
  screen->onConnectionEstablished.Unsubscribe(this);
}

}  // namespace tarvo
