/*
 * Polls `InputManager` for one player's input and passes it to the board unless a tutorial step
 * blocks it. Keys go to the board directly through `ProcessActionInput`. Touches are followed by
 * finger id: a finger that leaves the tap distance borrows a `ClassicInputPad` from a fixed pool
 * and steers through it, while one that stays close and lifts quickly turns the pair. The pads
 * call back into `ProcessInputAction`, which applies the same vetoes to swipes and taps.
 */
#include "game/board/input/game_input_handler.h"

#include <algorithm>

#include "base/log.h"
#include "game/board/rules/puzzle_controller.h"

namespace tarvo {
namespace {

float Squared(float value) {
  return value * value;
}

}  // namespace

// The pool is filled with copies of one pad, each referring to this handler, and `Finger` keeps
// pointers into it. So the handler must stay where it is and the pool must not be resized. The tap
// threshold is read once here; later changes to it have no effect.
GameInputHandler::GameInputHandler(Owner& owner, PuzzleController& board, InputKeyCodes& keys)
    : owner(owner),
      PuzzleControllerInstance(board),
      keyCodeMapping(keys),
      inputPadPool(inputPadPoolSize, ClassicInputPad(*this, board)),
      tapThresholdSquared(Squared(InputManager::instance()->TapThreshold())) {}

void GameInputHandler::ProcessInputsToGame() {
  InputManager::CheckGeneralInput([this](InputAction action) { ProcessGameInput(action); }, keyCodeMapping);
}

void GameInputHandler::ProcessInputsToBoard() {
  if (InputManager::instance()->AcceptMouseInput) {
    InputManager::CheckTouchOrMouseInputs(
        std::bind_front(&GameInputHandler::ProcessTouchInputWithFallingGems, this));
  }
  InputManager::CheckKeyInputs([this](InputAction action) { ProcessActionInput(action); }, keyCodeMapping);
}

void GameInputHandler::ProcessGameInput(InputAction action) {
  if (action == InputAction::exit) Log::Info("Exiting...");
  if (action == InputAction::pause) owner.TogglePause();
}

void GameInputHandler::ProcessActionInput(InputAction action) {
  using enum InputAction;
  PuzzleController& board = PuzzleControllerInstance;
  if (action == left || action == right) {
    if (!IsKeyBlocked(action)) board.AttemptHorizontalMove(action == left ? -1 : 1);
  } else if (action == rotateClock || action == rotateCounter) {
    // The veto is asked just before the board acts. For a drop, `AcceptsInputDrop` comes first, so
    // a tutorial step does not hear of a drop that the board would not take.
    if (!IsKeyBlocked(action)) board.Rotate(action == rotateClock);
  } else if (action == drop && board.AcceptsInputDrop()) {
    if (!IsKeyBlocked(action)) board.AttemptGemDrop(-1, -1);
  }
}

// The touch surface's vetoes decide while they hold an entry; otherwise the handler's own do.
bool GameInputHandler::IsKeyBlocked(InputAction action) const {
  // Only one of the two is asked: a step that watches both paths must hear of each key once.
  const TutorialVetoes* touch = owner.TouchVetoes();
  return (touch && !touch->IsEmpty() ? *touch : CheckIfTutorialBlocks).Blocks(action);
}

bool GameInputHandler::ProcessInputAction(ClassicInputPad* pad, InputAction action) {
  using enum InputAction;
  if (CheckIfTutorialBlocks.Blocks(action)) return false;
  // A sideways step is carried out through the pad, so a null pad refuses it. Taps pass null,
  // since they ask only about a turn.
  if (action == left || action == right) return pad && pad->AttemptHorizontalMove(action == left ? -1 : 1);
  return action == speedUpEnable || action == speedUpDisable || action == drop || action == rotateClock ||
         action == rotateCounter;
}

void GameInputHandler::ProcessTouchInputWithFallingGems(TouchPhase phase, int touchId, Vec2 position) {
  // Looked up before `BeginTouch` adds the entry. The end of a finger never seen before is
  // ignored.
  const bool isKnown = fingers.contains(touchId);
  // A touch may have begun while the board took no input.
  if (phase == TouchPhase::Began || (phase == TouchPhase::Moved && !isKnown)) BeginTouch(touchId, position);
  if (phase == TouchPhase::Moved) MoveTouch(fingers[touchId], position);
  if (phase == TouchPhase::Ended && isKnown) EndTouch(fingers[touchId], position);
}

void GameInputHandler::BeginTouch(int touchId, Vec2 position) {
  timeTouchBegan = Time::Elapsed();
  Finger& finger = fingers[touchId];
  // A pad left over from an earlier touch goes back to the pool; overwriting the entry first would
  // leave it active with nobody to release it.
  if (finger.pad) finger.pad->Deactivate();
  finger = {.start = position};
}

void GameInputHandler::MoveTouch(Finger& finger, Vec2 position) {
  if (!finger.pad && !IsWithinTapDistance(finger, position)) {
    const auto idle = std::ranges::find(inputPadPool, false, &ClassicInputPad::IsActive);
    // With all five pads lent out, the finger steers nothing for now and asks again at its next
    // move.
    if (idle == inputPadPool.end()) return;
    finger.pad = &*idle;
    finger.pad->Activate(finger.start);
  }
  if (finger.pad) finger.pad->ProcessInput(TouchPhase::Moved, position);
}

void GameInputHandler::EndTouch(Finger& finger, Vec2 position) {
  // The finger lets go of the pad before it returns to the pool, where another finger may borrow
  // it.
  if (ClassicInputPad* pad = std::exchange(finger.pad, nullptr)) {
    pad->ProcessInput(TouchPhase::Ended, position);
    pad->Deactivate();
    return;
  }
  const bool isQuick = Time::Elapsed() - timeTouchBegan < InputManager::instance()->TapTime();
  // The veto is asked last, so tutorial steps hear only of touches that really were taps.
  if (IsWithinTapDistance(finger, position) && isQuick &&
      ProcessInputAction(nullptr, InputAction::rotateClock)) {
    PuzzleControllerInstance.Rotate(/*dirIsClockWise=*/true);
  }
}

bool GameInputHandler::IsWithinTapDistance(const Finger& finger, Vec2 position) const {
  const Vec2 moved = (position - finger.start) * InputManager::instance()->PixelsToMillimeters();
  // Comparing squares saves a root. With a threshold of 5 mm, a move of (3, 4) gives 25 <= 25 and
  // still counts as a tap.
  return glm::dot(moved, moved) <= tapThresholdSquared;
}

}  // namespace tarvo
