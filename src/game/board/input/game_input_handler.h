#pragma once

#include <map>
#include <vector>

#include "game/board/input/classic_input_pad.h"
#include "game/board/input/input_manager.h"
#include "game/board/input/tutorial_vetoes.h"

namespace tarvo {

/// Takes one local player's keys, and swipes where those are switched on, to that player's board.
/// The side's `PlayerController` owns it and calls it every frame.
class GameInputHandler {
 public:
  static constexpr int inputPadPoolSize = 5;

  /// What the input needs beyond the board.
  class Owner {
   public:
    /// Pauses a running match or resumes a paused one; nothing before its start or after its outcome.
    virtual void TogglePause() = 0;
    /// Draws the pair that many columns off its own.
    virtual void ShowSwipeOffset(float columns) = 0;
    /// The vetoes of the touch surface that steers the same board, if one does. Keys ask them too.
    virtual const TutorialVetoes* TouchVetoes() const = 0;

   protected:
    ~Owner() = default;
  };

  /// All three outlive the handler.
  GameInputHandler(Owner& owner, PuzzleController& board, InputKeyCodes& keys);
  GameInputHandler(const GameInputHandler&) = delete;
  GameInputHandler& operator=(const GameInputHandler&) = delete;

  /// Pause and quit, in every frame.
  void ProcessInputsToGame();
  /// Moves, turns and drops, in the frames in which the board accepts input.
  void ProcessInputsToBoard();

  /// For the pads: makes a sideways step, and says of any other action whether the caller may perform it.
  bool ProcessInputAction(ClassicInputPad* pad, InputAction action);
  void ShowSwipeOffset(float columns) { owner.ShowSwipeOffset(columns); }

  void RemoveAllTutorialEvents() { CheckIfTutorialBlocks.Clear(); }

  TutorialVetoes CheckIfTutorialBlocks;

 private:
  struct Finger {
    Vec2 start{0};
    ClassicInputPad* pad = nullptr;
  };

  void ProcessGameInput(InputAction action);
  void ProcessActionInput(InputAction action);
  bool IsKeyBlocked(InputAction action) const;

  void ProcessTouchInputWithFallingGems(TouchPhase phase, int touchId, Vec2 position);
  void BeginTouch(int touchId, Vec2 position);
  void MoveTouch(Finger& finger, Vec2 position);
  void EndTouch(Finger& finger, Vec2 position);
  bool IsWithinTapDistance(const Finger& finger, Vec2 position) const;

  Owner& owner;
  PuzzleController& PuzzleControllerInstance;
  InputKeyCodes& keyCodeMapping;
  std::vector<ClassicInputPad> inputPadPool;
  std::map<int, Finger> fingers;
  double timeTouchBegan = 0;
  const float tapThresholdSquared;
};

}  // namespace tarvo
