#pragma once

#include <memory>

#include "core/rules/active_gem_data.h"
#include "engine/input/input.h"

namespace tarvo {

class GameInputHandler;
class PuzzleController;

/// Follows one finger's swipe and turns its millimetres into column steps and drops.
/// A `GameInputHandler` owns a few and lends them to the touches.
class ClassicInputPad {
 public:
  enum class ProcessingInput { None, HoriMove, Down };
  enum class Rotation { CW, CCW, FLIP };

  ClassicInputPad(GameInputHandler& inputHandler, PuzzleController& puzzleController)
      : inputHandler(inputHandler), puzzleController(puzzleController) {}

  void Activate(Vec2 position);
  void Deactivate() { isActive = false; }
  bool IsActive() const { return isActive; }

  void ProcessInput(TouchPhase phase, Vec2 position);
  bool AttemptHorizontalMove(int direction);
  void RotateGems(Rotation rotation);

 private:
  void Move();
  /// False when the swipe has run into a wall.
  bool SwipeSideways(float millimeters);
  void Release();
  void DropActiveGem();
  Vec2 MillimetersFrom(Vec2 origin) const;

  GameInputHandler& inputHandler;
  PuzzleController& puzzleController;
  /// The anchor from which the swipe is measured, and the last two positions; in pixels.
  Vec2 inputUpdate{0};
  Vec2 inputPrevious{0};
  Vec2 TouchPos{0};
  /// The pair being steered.
  std::shared_ptr<tarvocore::ActiveGemData> HandlingGem;
  float dropDeltaBoost = 0;
  ProcessingInput ProcessingInputThisUpdate = ProcessingInput::None;
  bool isActive = false;
};

}  // namespace tarvo
