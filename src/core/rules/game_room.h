#pragma once

#include <array>
#include <atomic>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "base/clock.h"
#include "base/random_source.h"
#include "core/combat/combat_room.h"
#include "core/combat/skill_id.h"
#include "core/data/game_mode.h"
#include "core/net/packet.h"
#include "core/rules/garbage_drop.h"
#include "core/rules/gem_generator.h"
#include "core/rules/match_clock.h"

namespace tarvocore {

class Player;
class BattleData;
struct ExplosionChainInfo;

/// The referee of one match. The clients simulate their boards and report; the room deals the pairs, turns
/// explosions into counter gems, damage and skills, and decides the outcome. It speaks only in messages:
/// over each side's connection in the online modes, and otherwise into two queues that the game polls.
///
/// Its operations may be called from any thread, and its timers fire on the clock's; one lock serialises
/// them. It may be destroyed at any time outside its own operations, and from `onGameFinished`.
class GameRoom final : public CombatRoom {
 public:
  enum class PLAYER_STATE { ENTERED_ROOM, ANIMATION_PLAYING, LOADING_COMPLETE };
  using OnGameFinished = std::function<void(Player& winner, Player& opponent, bool opponentLeft)>;

  /// `clock` outlives the room. All chance in the match comes from `random`.
  GameRoom(GameMode mode, std::shared_ptr<const BattleData> data, std::vector<std::string> arenas,
           tarvo::Clock& clock,
           std::unique_ptr<tarvo::RandomSource> random = std::make_unique<tarvo::SeededRandom>());
  ~GameRoom() override;

  /// Sets both sides up from their loadouts and, unless `isLocal`, tells each about the other.
  /// Throws std::invalid_argument for a loadout that the title data cannot serve.
  void EnterGameRoom(std::shared_ptr<Player> player1, std::shared_ptr<Player> player2, bool isLocal);

  /// Handles one message from side 0 or 1; `msg` stays the caller's. A message that no honest client sends
  /// (missing fields, an impossible explosion) throws and changes nothing.
  void ProcessGameplayMessage(Packet& msg, int side);

  /// In-process delivery: the side's oldest waiting message with its cursor at the code, or null.
  PacketPtr PushMessageToPlayer(int side);

  /// Lets the match clock and the speed steps run on, or holds them.
  void PauseTimer(bool allowGemMovement);

  // The ways to end the match. Whichever comes first decides; later calls do nothing.
  void GameIsFinished(int winnerIndex, bool opponentLeft);
  void TriggerGameOver(int loserID);
  void CheckForGameOver();
  /// Ends it without a result and lets go of the sides.
  void Destroy();

  /// Scripts side 0's next pair: "first colour,first crash,second colour,second crash".
  /// Throws std::invalid_argument for any other text.
  void EnqueueTutorialGems(std::string_view text);
  /// Single gems with fresh ids, for scripted boards.
  GemPtr GetGem(int colorIndex, bool isCrash, PowerGemPosition piece);
  GemPtr GetGarbageGem(int colorIndex, int counter);

  /// "id,colour,crash,piece" for each of the two gems, joined by a comma.
  static std::string ParseGemPairToString(const GemPair& pair);

  /// Both sides in index order; empty before they enter and after the end.
  std::vector<std::shared_ptr<Player>> GetPlayers() const;
  static int GetOpponentID(int id) { return (id + 1) % PlayerIndex::numPlayers; }
  /// Seconds played.
  double GetGameTime() const;
  std::string DefaultArena() const;
  std::string GetSelectedArena(int rankIndex1, int rankIndex2) const;

  // For the skills, which run under the room's lock.
  const BattleData& Data() const override { return *data; }
  tarvo::RandomSource& Random() override { return *RandomGenerator; }
  bool IsRemoteServer() const override { return GameModeManager::UsesRemoteServer(CurrentGameMode); }
  void SendToPlayer(const Packet& packet, int side) override;

  /// Told once of the result, after the game-over messages and with no lock held, on the thread that ended
  /// the match. Set before the first message.
  OnGameFinished onGameFinished;

  std::atomic<bool> gameOver = false;

 private:
  template <typename T>
  using PerSide = std::array<T, PlayerIndex::numPlayers>;

  /// Shared with the timers, whose calls may begin just as the room goes away.
  struct RoomLock {
    std::mutex mutex;
    bool isRoomAlive = true;
  };

  /// The countdown of a side whose app is in the background.
  struct Absence {
    tarvo::Timer MinimizeTimer;
    bool isAway = false;
    int number = 0;  ///< Tells a countdown that was stopped too late from the current one.
  };

  /// Runs `action` under the room's lock unless the match is over, and announces the result if that ends it.
  /// Everything below runs in such an action.
  template <typename Action>
  void WhilePlaying(const Action& action);
  template <typename Action>
  void WhilePlaying(std::unique_lock<std::mutex> guard, const Action& action);
  /// The same for a timer, whose call may outlive the room.
  std::function<void()> TimerCall(std::function<void()> action);

  // game_room.cpp: the life of the match.
  void SendBattleInfo(int rankIndex);
  void LoadingComplete(int side, bool singlePlayer);
  void StartTimers();
  void SendGemDynamics();
  void Minimize(int side);
  void ReturnToFocus(int side);
  void TimeOutGameOver(int side, int absenceNumber);
  void FinishIfKnockedOut();
  void Finish(int winnerIndex, bool opponentLeft);
  void SendGameOver(int winnerIndex, bool opponentLeft);
  void Close();
  bool AllSidesAre(PLAYER_STATE state) const;

  /// Tells both clients about something that concerns `side`: that side under `ownCode`, its opponent under
  /// `opponentCode`. In-process, one client shows both sides as side 0 sees them, so only side 0 is told.
  template <typename PushFields>
  void Report(int side, MessageCode ownCode, MessageCode opponentCode, const PushFields& pushFields) {
    for (const int receiver : {GetOpponentID(side), side}) {
      if (receiver != PlayerIndex::One && !IsRemoteServer()) continue;
      const PacketPtr packet = Packet::Create(receiver == side ? ownCode : opponentCode);
      pushFields(*packet, receiver);
      SendToPlayer(*packet, receiver);
    }
  }

  // game_room_messages.cpp: the rule for each message.
  void HandleMessage(Packet& msg, int side);
  void EndTurn(int side);
  /// Sends the whole board on to the other side, unchanged, if a board could hold it.
  void PassOnBoard(const Packet& msg, int side);
  void SendPlayerOverTimeStatus(int side);
  void ApplyOverstackPenalty(int side);
  void ProcessExplosion(Packet& msg, int side);
  ExplosionChainInfo ParseExplosionData(Packet& msg) const;
  void PerformQueuedEffect(Packet& msg, int side);

  // game_room_gems.cpp: pairs and counter gems.
  void RestartGemSequence();
  GemPair GetGemPair(int side);
  std::string GenerateGems(int side, bool secondSet);
  void AddGarbage(int side, int amount, int counter);
  int GarbageGrowthFactor() const;
  void QueueGarbageGems(int amount, int counter);
  std::vector<GarbageDrop> FormatGarbage(const std::vector<int>& pattern, const std::vector<int>& counters);
  void SendDropUpdateToClients(int side);

  // game_room_skills.cpp: charge and attacks.
  void ChargeSkills(int side, const ExplosionChainInfo& explosion);
  void SendSuperChargeUpdate(int side);
  void TriggerSkills(int side);
  void ActivateSuper(int side);
  void ChargeSuperForTutorial(int side);
  void ApplyAttackToPlayer(int attacker, SkillID skill, int affinityLevel, int uses, Pair<int, int> position);
  void ApplyNormalAttack(int attacker, int size);
  PerSide<int> TakeHealthChanges();
  void PushHealth(Packet& packet, int side, int change) const;
  void PushBothHealths(Packet& packet, int receiver, const PerSide<int>& changes) const;

  const GameMode CurrentGameMode;
  const std::shared_ptr<const BattleData> data;
  const std::vector<std::string> arenaList;
  tarvo::Clock& clock;
  const std::unique_ptr<tarvo::RandomSource> RandomGenerator;
  const std::shared_ptr<RoomLock> lockGameRoom = std::make_shared<RoomLock>();

  std::vector<std::shared_ptr<Player>> Players;
  PerSide<PLAYER_STATE> PlayerState{};
  PerSide<Absence> absences;
  float highestRankDropModifier = 1;
  bool hasStarted = false;
  std::function<void()> announceResult;  ///< Left by Finish, to be run once the lock is released.

  GemGenerator gemGenerator;
  std::deque<GemPair> TutorialGemQueue;

  std::vector<int> GarbageDrops;  ///< The counter of each waiting counter gem, oldest first.
  int garbageDropAttackingPlayerId = PlayerIndex::One;
  PerSide<int> totalGarbageDropped{};  ///< Before growth with time.

  MatchClock GameTimer;
  tarvo::Timer GemDynamicsUpdateTimer;
  int GemDynamicsUpdateCount = 0;

  std::mutex lockPassThrough;
  PerSide<std::deque<PacketPtr>> MessageToPassThrough;
};

}  // namespace tarvocore
