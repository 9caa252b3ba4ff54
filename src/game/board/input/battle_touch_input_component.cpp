/*
 * Turns a press on the board into sideways moves, a rotation or a drop. The pointer events only
 * record the press; Update acts on it, first following movement and then handling the release.
 * Positions are converted to column widths, so a drag of 1 is one column before sensitivity is
 * applied. A drop ends the press at once, so its release can't rotate as well.
 */
#include "game/board/input/battle_touch_input_component.h"

#include <cmath>

#include "engine/ui/rect_transform.h"
#include "game/board/input/input_manager.h"
#include "game/board/rules/puzzle_controller.h"

namespace tarvo {
namespace {

const RegisterComponent<BattleTouchInputComponent> REGISTRATION("BattleTouchInputComponent");

/// The first movement counts as if the frames before it had been alike.
void AddSample(float& sum, float movement) {
  constexpr float FRAMES = BattleTouchInputComponent::AVG_SAMPLE_FRAME_COUNT;
  // With FRAMES at 4, a first movement of 2 gives a sum of 8, average 2; a movement of 6 then
  // gives 6 + 8 - 2 = 12, average 3.
  sum = (sum == 0 ? FRAMES * movement : movement) + (sum - sum / FRAMES);
}

}  // namespace

void BattleTouchInputComponent::Describe(Fields& fields) {
  fields.Optional("columnWidth", columnWidth);
}

void BattleTouchInputComponent::OnPointerDown(PointerEvent& pointer) {
  if (puzzleControllerInstance.expired()) return;
  pHandle = {.EvtData = pointer.shared_from_this(), .StartWorldPos = ToColumns(pointer, pointer.Position)};
}

void BattleTouchInputComponent::OnPointerUp(PointerEvent& pointer) {
  if (pHandle && pHandle->EvtData.get() == &pointer) pHandle->isPointerUp = true;
}

void BattleTouchInputComponent::Update() {
  const auto board = puzzleControllerInstance.lock();
  if (!board || !pHandle) return;
  if (pHandle->EvtData->IsMoving() && FollowMovement(*board, *pHandle)) return pHandle.reset();
  if (!pHandle->isPointerUp) return;

  if (pHandle->isTap && !CheckIfTutorialBlocks.Blocks(InputAction::rotateClock) &&
      board->AcceptsInputMovement()) {
    board->Rotate(/*dirIsClockWise=*/true);
  }
  board->AttemptHorizontalSlide(0);
  pHandle.reset();
}

bool BattleTouchInputComponent::FollowMovement(PuzzleController& board, PointerHandler& press) {
  const auto settings = InputManager::instance();
  const PointerEvent& pointer = *press.EvtData;
  const Vec2 position = ToColumns(pointer, pointer.Position);
  // Converting both points and subtracting cancels the rectangle's origin, leaving the movement
  // alone.
  const Vec2 movement = ToColumns(pointer, pointer.Position + pointer.Delta) - position;
  AddSample(press.FuzzySum.x, movement.x);
  AddSample(press.FuzzySum.y, movement.y);

  const float dragged = position.x - press.StartWorldPos.x;
  // Stays false for the rest of the press, so dragging back to the start doesn't make it a tap
  // again.
  if (std::abs(dragged) > TAP_THRESHOLD) press.isTap = false;
  if (board.AcceptsInputMovement()) StepHorizontally(board, press, dragged * settings->InputSwipeSensitivity);

  const Vec2 average = press.FuzzySum / static_cast<float>(AVG_SAMPLE_FRAME_COUNT);
  const bool isFlick =
      std::abs(average.x) < settings->InputDropSensitivityX && -average.y > settings->InputDropSensitivityY;
  if (!board.AcceptsInputDrop() || !isFlick || CheckIfTutorialBlocks.Blocks(InputAction::drop)) return false;
  board.AttemptHorizontalSlide(0);
  board.AttemptGemDrop(-1, -1);
  return true;
}

void BattleTouchInputComponent::StepHorizontally(PuzzleController& board, PointerHandler& press,
                                                 float offset) {
  // movesSinceStart holds the moves made, negated. With an offset of 1.2 and none made, pending is
  // 1.2; if that is past HALF_GEM_OFFSET and the board reports 1 move, movesSinceStart becomes -1
  // and the slide gets the remaining 0.2.
  const float pending = static_cast<float>(press.movesSinceStart) + offset;
  if (std::abs(pending) > HALF_GEM_OFFSET) {
    if (CheckIfTutorialBlocks.Blocks(pending > 0 ? InputAction::right : InputAction::left)) return;
    press.movesSinceStart -= board.AttemptHorizontalMoveNew(static_cast<int>(std::lround(pending)));
  }
  board.AttemptHorizontalSlide(static_cast<float>(press.movesSinceStart) + offset);
}

Vec2 BattleTouchInputComponent::ToColumns(const PointerEvent& pointer, Vec2 screenPoint) const {
  // A point that can't be converted counts as the local origin.
  return RectOf(GetNode()).ScreenToLocal(screenPoint, pointer.PressCamera).value_or(Vec2(0)) / columnWidth;
}

}  // namespace tarvo
