#pragma once

#include <span>
#include <vector>

#include "core/data/gameplay_constants.h"
#include "core/rules/explosion_chain_info.h"
#include "core/rules/garbage_drop.h"
#include "game/board/rules/board_host.h"
#include "game/board/rules/board_state.h"

namespace tarvo {

enum class PuzzleState {
  WaitForServerSpawn,
  ActiveGemsSpawn,
  ActiveGemsStill,
  ActiveGemsFalling,
  ActiveGemsLanding,
  ActiveGemsDropping,
  ActiveGemsSettling,
  BoardGemsAssembling,
  BoardGemsExploding,
  BoardGemsStacking,
  CounterGemsDropping,
  BoardFilledState,
  BoardRoundFinalize,
  SecondaryAnimation,
};

enum class Speed { none, slow, normal, fast };

/// Where each value stands in a row of a scripted board.
enum BoardGemOrderEnum { gemCol, gemRow, gemColor, gemIsCrash, gemIsGarbage, gemGarbageCounter };

/// One counter gem of this turn's drop.
struct CounterGemToPlace {
  /// Only while it falls.
  GemPtr Gem;
  int GemID = 0;
  int FinalCol = 0;
  int FinalRow = 0;
  int Color = 0;
  /// Its height in rows while it falls.
  float Y = 0;
  int CoolDownCount = 0;
  /// Waves to wait; below 0 once it has appeared.
  int SpawnWait = 0;
};

/// The rules of one player's board; `ClassicPuzzleController` runs them in a state machine. The message
/// client owns one for each board that this device simulates. An operation that takes a board also serves the
/// computer player's look-ahead. Main thread only.
class PuzzleController {
 public:
  /// `host` and `tuning` outlive the controller.
  PuzzleController(int playerID, BoardHost& host, const tarvocore::GameplayConstants& tuning);
  PuzzleController(const PuzzleController&) = delete;
  PuzzleController& operator=(const PuzzleController&) = delete;
  virtual ~PuzzleController() = default;

  virtual void AdvanceFrame(float /*deltaTime*/) {}
  /// Whether the view may show where the pair would land.
  virtual bool AllowForeshadow() const { return false; }
  virtual bool AcceptsInput() const { return false; }
  virtual bool AcceptsInputDrop() const { return false; }
  virtual bool AcceptsInputMovement() const { return false; }
  virtual void SpawnActiveGem() {}
  /// The referee's answer to this turn's request for counter gems.
  virtual void DropGarbageGems(std::span<const tarvocore::GarbageDrop> /*dropData*/) {}
  virtual bool AttemptGemDrop(int /*x*/, int /*y*/) { return false; }
  /// The next pair, if there is one, becomes the active pair, and these gems the next.
  virtual void SpawnNewBlockPair(GemPtr gem1, GemPtr gem2);
  virtual void CancelGemDrop() {}

  bool IsActiveGemPhase() const;
  void UpdateGemDynamics(double fallDelayMilliseconds, double speed);
  void SetFallSpeed(Speed speed);
  float GetDropSpeed() const { return tuning.GemDropSpeed; }
  const tarvocore::GameplayConstants& Tuning() const { return tuning; }

  // The pair: puzzle_controller_pair.cpp. With no pair, nothing happens.

  /// One column, for keys and the computer.
  bool AttemptHorizontalMove(int direction);
  /// As far as the way is free, for drags. Returns the columns moved.
  int AttemptHorizontalMoveNew(int displacement);
  /// Shows the pair that many columns off its own, unless it is blocked on that side.
  void AttemptHorizontalSlide(float slideAmount);
  /// Jumps with no regard to the gems in the way.
  void MoveToColumn(int column);
  void Rotate(bool dirIsClockWise);
  bool CanActiveGemMoveLeft(const BoardState& board) const;
  bool CanActiveGemMoveRight(const BoardState& board) const;

  // Power gems: puzzle_controller_power_gems.cpp.

  /// Forms new power gems, grows them and joins neighbours, in that order.
  void FormPowerGems(BoardState& board);

  // Explosions and gravity: puzzle_controller_explosions.cpp.

  /// Settles this board at once and reports nothing.
  void ProcessModifiedBoard();
  /// The look-ahead's rougher settling: one gem falls in each column for each explosion.
  void ProcessBoard(BoardState& board);

  // Counter gems, stun and overstack: puzzle_controller_counter_gems.cpp.

  static void DecrementExistingCounterGems(GemGrid& grid);
  /// Adds stun turns, which take hold when the board next comes to rest.
  void PowerToGarbage(int turnsToStun);
  bool IsCurrentBoardFilled() const;
  /// Cuts the power gems at the rows that an overstack takes. Acts once for each overstack, so it does not
  /// matter whether the referee's answer comes before those rows go or after.
  void ClearOverstackedBoard();
  /// Each row is laid out by `BoardGemOrderEnum`. Only while a tutorial runs.
  void SetupBoardForTutorial(const std::vector<std::vector<int>>& rows);

  const int PlayerID;
  PuzzleState CurrentPuzzleState = PuzzleState::WaitForServerSpawn;
  BoardState CurrentBoardState;
  std::vector<CounterGemToPlace> CounterGemsToPlace;
  /// The chain step being reported, and the turn's chain count.
  tarvocore::ExplosionChainInfo TurnBasedExplosionProperty;
  /// The tutorial clears this to freeze the falling pair.
  bool AllowGemMovement = true;

 protected:
  void ActiveGemsUpdatePosition(BoardState& board, float dt, float speed);
  static bool CanActiveGemMoveDown(const BoardState& board);
  static void ActiveGemIsDone(BoardState& board);
  /// True once the gem that falls alone has arrived.
  bool RunSecondaryAnimation(BoardState& board, float dt);
  static void FinalizeGem(BoardState& board);

  tarvocore::ExplosionType CheckForExplosionsOverBoard(BoardState& board) const;
  /// Burns marked gems off, and returns how many are left.
  static int CheckForGemsToRemove(BoardState& board, float dt);
  static bool HasFallingGems(const BoardState& board);
  /// With a negative `dt`, these two let things fall all the way. They return whether anything moved.
  bool DropPowerGem(BoardState& board, float dt) const;
  bool DropFallingGems(BoardState& board, float dt) const;
  static void PrepareExplosionData(const BoardState& board, tarvocore::ExplosionChainInfo& info);
  void ParseExplosionResultToGameRoom(tarvocore::ExplosionChainInfo& info);

  void GenerateCounterGemsToDrop(std::span<const tarvocore::GarbageDrop> drops);
  /// False when the drop is over.
  bool MoveDownCounterGems(BoardState& board, float dt);
  void IncrementGarbageGems(int turnIncreaseValue);
  void ConvertPowerToGarbage(int turnsToBeGarbage);
  int OverstackRows() const;

  BoardHost& host;
  const tarvocore::GameplayConstants& tuning;
  float fallSpeed = tarvocore::Constants::DEFAULT_SPEED;
  float fallDelay = tarvocore::Constants::STILLTIMESECONDS;
  int turnsToStunFor = 0;
  int rotationPushOffCount = 0;
  bool isOverstackCutDue = false;

 private:
  bool AttemptPushOff(tarvocore::ActiveGemData& turned, Cell target);
  bool AttemptVerticleFlip(tarvocore::ActiveGemData& pair) const;

  void CheckForPowerGemsOnBoard(BoardState& board);
  void CheckForPowerGemExtensions(BoardState& board);
  void CheckForPowerGemsCombining(BoardState& board);
  void MakeNewPowerGem(BoardState& board, Cell corner, int width, int height);
  PowerGemPtr GeneratePowerGem(Cell corner, int width, int height, int color);
  void ExtendPowerGem(BoardState& board, const PowerGemPtr& powerGem, tarvocore::RelativePosition side);
  void CombinePowerGems(BoardState& board, PowerGemPtr kept, PowerGemPtr absorbed, bool isCombiningAlongX);
  void AssignPiecesToPowerGem(BoardState& board, const PowerGemPtr& powerGem);
  void SplitPowerGem(PowerGem& powerGem, int splitHeight);

  bool CheckForDiamondExplosions(BoardState& board) const;
  bool CheckForCrashExplosions(BoardState& board) const;
  void RemoveAllBlocksOfColor(BoardState& board, int color) const;
  void RemoveGemAt(BoardState& board, GroupCell cell, tarvocore::ExplosionType reason) const;
  void MarkGemForRemoval(Gem& gem, int depth, tarvocore::ExplosionType reason) const;
  int FallStep(int distance, float dt) const;
  void SendExplosionResult(const tarvocore::ExplosionChainInfo& info);

  float normalSpeed = tarvocore::Constants::DEFAULT_SPEED;
  float slowSpeed = tarvocore::Constants::SLOWDOWNSPEED;
  float fastSpeed = tarvocore::Constants::FASTSPEED;
  // The gem that falls alone.
  float droppingTime = 0;
  float secondaryDropSpeed = 0;
  bool needToCalculateDistance = true;
  int powerGemID = 0;
};

}  // namespace tarvo
