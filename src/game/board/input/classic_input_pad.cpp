/*
 * Measures a finger's swipe in millimetres from a moving anchor, `inputUpdate`, and turns it into
 * steps and drops. `Activate` comes first, then `ProcessInput` for each touch event, which runs
 * `Move` or `Release`. Both ask `GameInputHandler::ProcessInputAction` before acting, so the
 * tutorial can refuse. An allowed sideways step comes back through `AttemptHorizontalMove`, while
 * an allowed drop is carried out here by `DropActiveGem`.
 */
#include "game/board/input/classic_input_pad.h"

#include <cmath>

#include "game/backend/game_data.h"
#include "game/board/input/game_input_handler.h"
#include "game/board/rules/puzzle_controller.h"

namespace tarvo {
namespace {

/// A swipe this many columns upward starts the measuring afresh.
constexpr float REANCHOR_COLUMNS = 3;

// The ratio is the tangent of the permitted angle. At 30 degrees it is about 0.577, so a swipe of
// (10, 5) is horizontal because 5 < 5.77. A 45-degree swipe is then neither horizontal nor
// vertical, and nor is a swipe of zero length.
bool IsHorizontal(Vec2 swipe) {
  return std::abs(swipe.y) < InputManager::instance()->HorizontalRatio() * std::abs(swipe.x);
}

bool IsVertical(Vec2 swipe) {
  return std::abs(swipe.x) < InputManager::instance()->VerticalRatio() * std::abs(swipe.y);
}

}  // namespace

void ClassicInputPad::Activate(Vec2 position) {
  HandlingGem = nullptr;
  ProcessingInputThisUpdate = ProcessingInput::None;
  inputUpdate = inputPrevious = position;
  isActive = true;
}

void ClassicInputPad::ProcessInput(TouchPhase phase, Vec2 position) {
  TouchPos = position;
  // A new pair starts with a fresh anchor, so travel spent on the last pair cannot move or drop
  // this one.
  if (const auto& pair = puzzleController.CurrentBoardState.ActiveGemData; HandlingGem != pair) {
    HandlingGem = pair;
    ProcessingInputThisUpdate = ProcessingInput::None;
    inputUpdate = inputPrevious = TouchPos;
  }
  if (phase == TouchPhase::Moved && HandlingGem) Move();
  if (phase == TouchPhase::Ended) Release();
  // Updated last, because `Release` compares the final position with the one before it.
  inputPrevious = TouchPos;
}

void ClassicInputPad::Move() {
  const auto tuning = InputManager::instance();
  const Vec2 swipe = MillimetersFrom(inputUpdate);
  if (ProcessingInputThisUpdate != ProcessingInput::Down) {
    if (IsHorizontal(swipe)) {
      if (!SwipeSideways(swipe.x)) return;
    } else if (swipe.y < 0 && IsVertical(swipe)) {
      // Down is negative y. With a drop distance of 6 and a boost of 2, the finger must be more
      // than 8 mm below the anchor.
      const bool isFarEnough = swipe.y < -(tuning->DropDelta() + dropDeltaBoost);
      if (isFarEnough && inputHandler.ProcessInputAction(this, InputAction::drop) &&
          tuning->DropWithoutTouchRelease()) {
        DropActiveGem();
      }
      return;
    }
  }
  // Without this, a finger that wandered up would have to come all the way back before its
  // downward travel counted.
  if (IsVertical(swipe) && swipe.y > REANCHOR_COLUMNS * tuning->SideDelta()) inputUpdate = TouchPos;
}

bool ClassicInputPad::SwipeSideways(float millimeters) {
  const auto tuning = InputManager::instance();
  const auto& touch = GameData::TouchInput();
  dropDeltaBoost = tuning->DropDeltaBoost();
  float columns = millimeters / (tuning->SideDelta() * touch.SwipeSensitivity);

  const int wall = columns < 0 ? 0 : tarvocore::Constants::BX - 1;
  // Only x is re-anchored at the wall: turning back counts at once, and downward travel already
  // made is kept.
  if (HandlingGem->GetFirstPieceColumn() == wall) {
    inputHandler.ShowSwipeOffset(0);
    inputUpdate.x = TouchPos.x;
    return false;
  }
  // At most one step per event. An allowed step moves the anchor to the finger and gives up any
  // surplus travel; a refused one keeps the anchor, so the next event tries again.
  if (std::abs(columns) > touch.SnapThreshold) {
    ProcessingInputThisUpdate = ProcessingInput::HoriMove;
    if (inputHandler.ProcessInputAction(this, columns > 0 ? InputAction::right : InputAction::left)) {
      inputUpdate = TouchPos;
    }
    columns = 0;
  }
  inputHandler.ShowSwipeOffset(columns);
  return true;
}

void ClassicInputPad::Release() {
  const auto tuning = InputManager::instance();
  // With this setting on, `Move` has already dropped the pair in mid-swipe, so lifting the finger
  // must not drop another.
  if (!tuning->DropWithoutTouchRelease()) {
    const Vec2 swipe = MillimetersFrom(inputUpdate);
    if ((swipe.y < -tuning->DropDelta() && IsVertical(swipe)) || IsVertical(MillimetersFrom(inputPrevious))) {
      if (inputHandler.ProcessInputAction(this, InputAction::drop)) DropActiveGem();
    } else if (inputHandler.ProcessInputAction(this, InputAction::speedUpDisable)) {
      inputUpdate = TouchPos;
    }
  }
  inputHandler.ShowSwipeOffset(0);
  dropDeltaBoost = 0;
}

void ClassicInputPad::DropActiveGem() {
  HandlingGem = nullptr;
  ProcessingInputThisUpdate = ProcessingInput::Down;
  puzzleController.AttemptGemDrop(-1, -1);
}

bool ClassicInputPad::AttemptHorizontalMove(int direction) {
  return puzzleController.AttemptHorizontalMove(direction);
}

void ClassicInputPad::RotateGems(Rotation rotation) {
  puzzleController.Rotate(rotation != Rotation::CCW);
  // A flip is two clockwise turns.
  if (rotation == Rotation::FLIP) puzzleController.Rotate(true);
  inputUpdate = TouchPos;
}

Vec2 ClassicInputPad::MillimetersFrom(Vec2 origin) const {
  return (TouchPos - origin) * InputManager::instance()->PixelsToMillimeters();
}

}  // namespace tarvo
