#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/net/packet.h"
#include "engine/scene/behaviour.h"
#include "game/backend/analytics/tarvo_event.h"

namespace tarvo {

class BattleParameters;
class GemManager;
class PlayerController;
class PuzzleController;
struct InputKeyCodes;

/// The battle's message client: builds the two sides, ticks them every frame and applies the referee's
/// messages to them. Side 0 is the local player. The director makes one for each battle. Main thread only.
class PuzzleClient : public Component {
 public:
  /// Throws `std::invalid_argument` for a loadout that the in-process referee cannot play.
  void Init(std::shared_ptr<const BattleParameters> parameters);

  // Null for a side that does not exist. A remote opponent has no board state machine.
  PlayerController* GetPlayerController(int playerIndex) const;
  PuzzleController* GetPuzzleController(int playerIndex) const;
  GemManager* GetGemManager(int playerIndex) const;

  void SetNewGems(const std::string& nextGems, int player);
  /// Hands out the pair that was held back for the intro, which sets the first pair falling.
  void SetInitialGems();
  /// Returns whether the game runs now.
  bool PauseGame(bool isPaused, bool ignoreVFX);
  /// What the pause key does; offline, it holds the match clock too. Nothing happens before the start or
  /// after the outcome; during a super the pause waits for its end. The screen says while the player holds
  /// the match.
  void TogglePause();
  /// For the tutorial: holds the in-process referee's clock, whatever the pause key does meanwhile.
  void PauseTimer(bool allowGemMovement);
  void TriggerDelayedAction(std::function<void()> action, float delay);
  void TriggerGarbageDropAnimation(int garbageCount, bool droppedOnClient);
  /// The referee alone decides a match; this asks nothing of it.
  void WinThisMatch() {}
  /// The most that the local player dealt in one turn, supers aside.
  int GetMaxDamageDone() const { return currentMaxDamage; }

  // puzzle_client_messages.cpp

  /// A damaged message is logged and has no further effect, except that online it ends the link.
  void OnMessageReceived(tarvocore::Packet& message);
  void UpdateDropCounterDisplay(int dropCount, int playerID);

  /// Raised with a copy of every message, positioned at its code.
  Event<tarvocore::Packet&> onMessageReceived;
  /// False before the start, while paused and after the game over.
  bool isGameRunning = false;
  std::shared_ptr<const BattleParameters> BattleParams;

 private:
  struct ControllerPair {
    Handle<PlayerController> playerCon;
    /// Null for a remote opponent.
    std::shared_ptr<PuzzleController> puzzleCon;
  };

  void Update() override;
  void PollReferee();
  void UpdateMatchClock() const;

  ControllerPair& AddSide(bool isSimulated, const std::vector<std::string>& initialGems);
  void AddNewPlayerClient(InputKeyCodes& keyMap, const std::vector<std::string>& initialGems,
                          const std::vector<std::vector<int>>& initialBoardState);
  void AddBoardClient(const std::vector<std::string>& initialGems);
  void AddNewAIClient(const std::string& aiID);
  void AddSidesAgainstComputer();

  void Dispatch(tarvocore::Packet& message);
  void StartMatch(tarvocore::Packet& message);
  void ParseBattleStatusMessage(tarvocore::Packet& message, int pID);
  void ProcessSkillResponse(int playerID, tarvocore::Packet& message);
  void ProcessNormalAttack(int playerID, tarvocore::Packet& message);
  void ProcessOverstack(int playerID, tarvocore::Packet& message);
  void ShowPlayerPause() const;
  void ProcessStun(tarvocore::Packet& message);
  void RecieveGarbageDrop(tarvocore::Packet& dropPacket, int player);
  void UpdateGemDynamics(tarvocore::Packet& message);
  void CloseDamageTurn();
  void ProcessGameOver(tarvocore::Packet& message);
  void ReportGameOver(TarvoEvent::GameOver game) const;

  std::vector<ControllerPair> ClientPlayers;
  std::string heldGemPair;
  bool isPausedByPlayer = false;
  // The pause key was pressed while something else held the match.
  bool isPauseAsked = false;
  bool hasStarted = false;
  bool isTimerHeld = false;
  int AIDifficulty = 0;
  int firstPlayerToClearBoard = -1;
  int damagePerChain = 0;
  int currentMaxDamage = 0;
};

}  // namespace tarvo
