/*
 * Runs one match between two sides, from entry through loading and play to the result. Player
 * messages, timer calls and most outside calls pass through WhilePlaying, which holds the room's
 * mutex, ignores them once the game is over, and announces the result after unlocking. Helpers
 * such as Finish, Close and StartTimers expect that mutex to be held already. It is not recursive,
 * so an action must not call a method that locks it again. Outgoing packets go to the player's
 * connection on a remote server, and otherwise into a queue per side with its own lock.
 */
#include "core/rules/game_room.h"

#include <fmt/format.h>

#include <algorithm>
#include <stdexcept>
#include <utility>

#include "core/combat/player.h"
#include "core/data/battle_data.h"
#include "core/net/user_token.h"

namespace tarvocore {
namespace {

constexpr int OUTCOME_WON = 1;
constexpr int OUTCOME_LOST = 2;

/// The table's entry at `index`, or the nearest that it has.
float ClampedEntry(const std::vector<float>& table, int index) {
  // The table needs at least one entry, as an empty one has no valid range to clamp to.
  return table.at(std::clamp(index, 0, static_cast<int>(table.size()) - 1));
}

double MillisecondsToSeconds(double milliseconds) {
  return milliseconds / Constants::SECONDSTOMILLISECONDS;
}

// Sides index vectors and arrays without further checks, so outside callers are stopped here.
void RequireSide(int side) {
  if (side != PlayerIndex::One && side != PlayerIndex::Two) {
    throw std::invalid_argument(fmt::format("A match has no side {}", side));
  }
}

}  // namespace

// Templates, so that the action of a message is not copied to the heap first.
template <typename Action>
void GameRoom::WhilePlaying(const Action& action) {
  WhilePlaying(std::unique_lock(lockGameRoom->mutex), action);
}

template <typename Action>
void GameRoom::WhilePlaying(std::unique_lock<std::mutex> guard, const Action& action) {
  if (gameOver) return;
  action();
  // Moved into a local, so that it runs once and outlives the room if the call destroys it.
  const std::function<void()> announce = std::exchange(announceResult, nullptr);
  // The room's destructor takes the same mutex, so announcing while holding it would deadlock. No
  // member may be touched after this line.
  guard.unlock();
  if (announce) announce();  // May destroy the room.
}

GameRoom::GameRoom(GameMode mode, std::shared_ptr<const BattleData> battleData,
                   std::vector<std::string> arenas, tarvo::Clock& clock,
                   std::unique_ptr<tarvo::RandomSource> random)
    : CurrentGameMode(mode),
      data(std::move(battleData)),
      arenaList(std::move(arenas)),
      clock(clock),
      RandomGenerator(std::move(random)),
      gemGenerator(data->Gameplay),
      GameTimer(clock) {}

GameRoom::~GameRoom() {
  // Waits for a running action to end. Timer calls that come later share the lock object and find
  // the flag cleared.
  std::lock_guard guard(lockGameRoom->mutex);
  lockGameRoom->isRoomAlive = false;
}

void GameRoom::EnterGameRoom(std::shared_ptr<Player> player1, std::shared_ptr<Player> player2, bool isLocal) {
  WhilePlaying([&] {
    // The higher rank sets the modifiers for both players, and a negative index counts as 0: ranks
    // -1 and 3 give 3.
    const int rankIndex = std::max({player1->currentRankIndex, player2->currentRankIndex, 0});
    highestRankDropModifier = ClampedEntry(data->Garbage.PvPDropModByRank, rankIndex);
    const float highestRankHealthModifier = ClampedEntry(data->Gameplay.HealthModifierByRank, rankIndex);

    for (Player* player : {player1.get(), player2.get()}) {
      player->CharacterData = data->CharacterDB.GetCharacter(player->loadout.MainCharacterID);
      player->SetInitialHealth(highestRankHealthModifier);
    }
    // Each setup is handed the opponent, so both players get their character and health first.
    player1->SetupPlayerAbilities(*this, *player2);
    player2->SetupPlayerAbilities(*this, *player1);

    // Last, so that a loadout that is refused leaves the room empty.
    Players = {player1, player2};
    PlayerState.fill(PLAYER_STATE::ENTERED_ROOM);
    if (!isLocal) SendBattleInfo(rankIndex);
  });
}

void GameRoom::ProcessGameplayMessage(Packet& msg, int side) {
  RequireSide(side);
  WhilePlaying([&] {
    // Messages that arrive before the players have entered are dropped.
    if (Players.empty()) return;
    HandleMessage(msg, side);
    FinishIfKnockedOut();
  });
}

// Hands out the oldest waiting packet, or null. It takes only the queue's lock, so it doesn't wait
// for a running match action.
PacketPtr GameRoom::PushMessageToPlayer(int side) {
  std::lock_guard guard(lockPassThrough);
  auto& queue = MessageToPassThrough[side == PlayerIndex::One ? PlayerIndex::One : PlayerIndex::Two];
  if (queue.empty()) return nullptr;
  PacketPtr packet = std::move(queue.front());
  queue.pop_front();
  return packet;
}

void GameRoom::SendToPlayer(const Packet& packet, int side) {
  if (IsRemoteServer()) {
    if (!Players.empty() && Players.at(side)->Owner) Players[side]->Owner->Send(packet);
    return;
  }
  // The caller may send the same packet to the other side too, so each queue gets a copy with its
  // own read position.
  PacketPtr copy = packet.Copy();
  copy->SetPositionToHeader();
  std::lock_guard guard(lockPassThrough);
  MessageToPassThrough.at(side).push_back(std::move(copy));
}

void GameRoom::PauseTimer(bool allowGemMovement) {
  WhilePlaying([&] {
    // Keeps a resume from starting the clocks before both sides have loaded.
    if (!hasStarted) return;
    if (allowGemMovement) {
      StartTimers();
    } else {
      GameTimer.Stop();
      GemDynamicsUpdateTimer.Stop();
    }
  });
}

void GameRoom::GameIsFinished(int winnerIndex, bool opponentLeft) {
  RequireSide(winnerIndex);
  WhilePlaying([&] { Finish(winnerIndex, opponentLeft); });
}

void GameRoom::TriggerGameOver(int loserID) {
  RequireSide(loserID);
  GameIsFinished(GetOpponentID(loserID), false);
}

void GameRoom::CheckForGameOver() {
  WhilePlaying([this] { FinishIfKnockedOut(); });
}

// Ends the room without a game over message or an announced result.
void GameRoom::Destroy() {
  std::lock_guard guard(lockGameRoom->mutex);
  Close();
}

std::vector<std::shared_ptr<Player>> GameRoom::GetPlayers() const {
  std::lock_guard guard(lockGameRoom->mutex);
  return Players;
}

double GameRoom::GetGameTime() const {
  std::lock_guard guard(lockGameRoom->mutex);
  return GameTimer.Seconds();
}

std::string GameRoom::DefaultArena() const {
  return arenaList.empty() ? "" : arenaList.front();
}

std::string GameRoom::GetSelectedArena(int rankIndex1, int rankIndex2) const {
  return data->Ranks.GetArenaForRank(std::max(rankIndex1, rankIndex2));
}

std::function<void()> GameRoom::TimerCall(std::function<void()> action) {
  // The captured lock keeps the mutex alive after the room is gone, and the room itself is touched
  // only once the flag shows that it still exists. Passing the guard on leaves no gap between that
  // check and the action.
  return [this, lock = lockGameRoom, action = std::move(action)] {
    std::unique_lock guard(lock->mutex);
    if (lock->isRoomAlive) WhilePlaying(std::move(guard), action);
  };
}

void GameRoom::SendBattleInfo(int rankIndex) {
  const PvpRank* rank = data->Ranks.GetByIndex(rankIndex);
  for (const int side : {PlayerIndex::One, PlayerIndex::Two}) {
    const Player& opponent = *Players[GetOpponentID(side)];
    const PacketPtr packet =
        Packet::Create(MessageCode::BattleInfoResponse, opponent.PlayFabId, rank ? rank->Arena : "",
                       rank ? rank->Id : "", opponent.playerDisplayName, opponent.playerRankPoints);
    Players[side]->loadout.SerializeForMessage(*packet);
    opponent.loadout.SerializeForMessage(*packet);
    SendToPlayer(*packet, side);
  }
}

void GameRoom::LoadingComplete(int side, bool singlePlayer) {
  // A repeated report must not deal new gems or restart the match.
  if (hasStarted) return;
  PlayerState[side] = PLAYER_STATE::LOADING_COMPLETE;
  // A room on a remote server waits for both sides, even if a client claims to play alone.
  const bool startsAlone = singlePlayer && !IsRemoteServer();
  if (!startsAlone && !AllSidesAre(PLAYER_STATE::LOADING_COMPLETE)) return;

  hasStarted = true;
  RestartGemSequence();
  const std::string firstPair = GenerateGems(PlayerIndex::One, false);
  const std::string secondPair = GenerateGems(PlayerIndex::One, false);
  GenerateGems(PlayerIndex::Two, true);  // Side 1 starts with the same two pairs, so it only moves past them.

  constexpr MessageCode START = MessageCode::BattleStartResponse;
  Report(PlayerIndex::Two, START, START, [&](Packet& packet, int receiver) {
    packet.Push(Players[receiver]->MaxHealth());
    packet.Push(Players[GetOpponentID(receiver)]->MaxHealth());
    packet.Push(firstPair);
    packet.Push(secondPair);
  });
  StartTimers();
  // Sends step 0 at once; the timer brings step 1 after the first interval.
  SendGemDynamics();
}

void GameRoom::StartTimers() {
  GameTimer.Start();
  // Resuming while the timer runs must not restart its interval.
  if (GemDynamicsUpdateTimer.IsRunning()) return;
  const auto step = [this] {
    // A call may have been waiting for the mutex while the timer was stopped, and must then not
    // advance the step.
    if (GemDynamicsUpdateTimer.IsRunning()) SendGemDynamics();
  };
  GemDynamicsUpdateTimer =
      clock.Every(MillisecondsToSeconds(data->Gameplay.GemSpeedUpInterval), TimerCall(step));
}

void GameRoom::SendGemDynamics() {
  const GameplayConstants& constants = data->Gameplay;
  // The step keeps counting past the end of the tables, whose last entries then repeat.
  const int step = GemDynamicsUpdateCount++;
  const PacketPtr packet = Packet::Create(
      MessageCode::ActiveGemDynamicsResponse, double{ClampedEntry(constants.GemDropDelay, step)},
      double{ClampedEntry(constants.GemNormalSpeed, step)}, double{constants.GemSlowSpeed},
      double{constants.GemFastSpeed}, step);
  SendToPlayer(*packet, PlayerIndex::One);
  SendToPlayer(*packet, PlayerIndex::Two);
}

void GameRoom::Minimize(int side) {
  Absence& absence = absences[side];
  if (std::exchange(absence.isAway, true)) return;  // Saying it again buys no time.
  const auto timeOut = [this, side, number = absence.number] { TimeOutGameOver(side, number); };
  absence.MinimizeTimer =
      clock.After(MillisecondsToSeconds(Constants::CLIENT_MINIMIZE_DELAY_TIME), TimerCall(timeOut));
}

void GameRoom::ReturnToFocus(int side) {
  // Clears the absence and gives the next one a new number. If the time-out of absence 0 is
  // already waiting for the mutex, it finds number 1 and does nothing.
  absences[side] = {.number = absences[side].number + 1};
}

void GameRoom::TimeOutGameOver(int side, int absenceNumber) {
  if (absences[side].number == absenceNumber) Finish(GetOpponentID(side), false);
}

void GameRoom::FinishIfKnockedOut() {
  // If both are out of health, the first in Players loses.
  const auto loser = std::ranges::find_if(Players, [](const auto& player) { return player->Health() <= 0; });
  if (loser != Players.end()) Finish(GetOpponentID(static_cast<int>(loser - Players.begin())), false);
}

void GameRoom::Finish(int winnerIndex, bool opponentLeft) {
  if (Players.empty()) {
    Close();
    return;
  }
  // Shared copies, because Close empties Players before the result is announced.
  const std::shared_ptr<Player> winner = Players[winnerIndex];
  const std::shared_ptr<Player> loser = Players[GetOpponentID(winnerIndex)];
  GameTimer.Stop();

  // Once either side has finished loading, leaving counts as a defeat.
  if (opponentLeft && AllSidesAre(PLAYER_STATE::ENTERED_ROOM)) {
    // Nothing has been played, so there is no result: the one who stayed is let go.
    if (const auto token = winner->Owner ? winner->Owner->Token() : nullptr) token->OnRemoved();
  } else {
    // Must come before Close, since sending on a remote server needs Players.
    SendGameOver(winnerIndex, opponentLeft);
    // Only stored here: the mutex is still held, and WhilePlaying makes the call after releasing
    // it.
    announceResult = [told = std::exchange(onGameFinished, nullptr), winner, loser, opponentLeft] {
      if (told) told(*winner, *loser, opponentLeft);
    };
  }
  Close();
}

void GameRoom::SendGameOver(int winnerIndex, bool opponentLeft) {
  const int loserIndex = GetOpponentID(winnerIndex);
  const PerSide<int> pairsDealt = {gemGenerator.PlayerOneNextGemIndex, gemGenerator.PlayerTwoNextGemIndex};
  for (const int side : {PlayerIndex::One, PlayerIndex::Two}) {
    // After a departure only the winner is told. Otherwise a remote server tells both sides, and a
    // local room tells side One alone.
    const bool isTold = opponentLeft ? side == winnerIndex : side == PlayerIndex::One || IsRemoteServer();
    if (!isTold) continue;
    SendToPlayer(
        *Packet::Create(MessageCode::GameOverResponse, side == winnerIndex ? OUTCOME_WON : OUTCOME_LOST,
                        opponentLeft, pairsDealt[winnerIndex], pairsDealt[loserIndex], GameTimer.Seconds(),
                        totalGarbageDropped[winnerIndex], totalGarbageDropped[loserIndex]),
        side);
  }
}

void GameRoom::Close() {
  // From here on WhilePlaying turns every action away, including timer calls already under way.
  gameOver = true;
  GameTimer.Stop();
  GemDynamicsUpdateTimer.Stop();
  absences = {};
  Players.clear();
}

bool GameRoom::AllSidesAre(PLAYER_STATE state) const {
  return std::ranges::count(PlayerState, state) == PlayerIndex::numPlayers;
}

}  // namespace tarvocore
