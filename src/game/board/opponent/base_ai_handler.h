#pragma once

#include "base/random_source.h"
#include "game/board/rules/puzzle_controller.h"

namespace tarvo {

/// Where to put a pair: the first gem's column, and where the second lies from it.
struct AIMove {
  int col = -1;
  tarvocore::RelativePosition orientation = tarvocore::RelativePosition::count;

  bool operator==(const AIMove&) const = default;
};

/// A computer player: its beat, and the things it can do to its board, which are those a person can do.
/// The side's controller owns it and advances it in the frames in which the board accepts input.
class BaseAIHandler {
 public:
  /// All three outlive the handler.
  BaseAIHandler(BoardHost& host, PuzzleController& controller, RandomSource& random)
      : host(host), myController(controller), random(random) {}
  virtual ~BaseAIHandler() = default;

  void AdvanceFrame(float deltaTime);
  virtual void TickAI() {}

  bool ActionHorizontal(int amount) { return myController.AttemptHorizontalMove(amount); }
  void ActionMoveToColumn(int column) { myController.MoveToColumn(column); }
  void ActionRotateClockwise() { myController.Rotate(true); }
  void ActionRotateCounterclockwise() { myController.Rotate(false); }
  void ActionDrop() { myController.AttemptGemDrop(-1, -1); }
  /// These two turn the pair with no regard to what is in the way.
  void ActionPickupGem(tarvocore::RelativePosition orientation);
  void ActionPickupRandomGems();
  void ActivateSuper() { host.UseSuper(); }

  const GemGrid& CurrentBoard() const { return myController.CurrentBoardState.Board; }
  float GetNextUpdateInterval(float a, float b) { return random.Between(std::min(a, b), std::max(a, b)); }
  /// The cell on top of the lowest column, the leftmost of equals.
  static Cell GetLowestAvailableSpace(const GemGrid& grid);
  /// Lands the pair's diamond on the most plentiful colour that it can reach.
  AIMove GetBestDiamondMove(const tarvocore::ActiveGemData& pair) const;

  /// The tutorial clears this to hold the opponent still.
  bool AllowAIMovement = true;

 protected:
  BoardHost& host;
  PuzzleController& myController;
  RandomSource& random;
  /// Seconds between ticks.
  float updateInterval = 1;

 private:
  float currentTimer = 0;
};

}  // namespace tarvo
