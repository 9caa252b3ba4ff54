#pragma once

#include <memory>
#include <optional>

#include "engine/scene/behaviour.h"
#include "engine/ui/pointer_event.h"
#include "game/board/input/tutorial_vetoes.h"

namespace tarvo {

class PuzzleController;

/// The touch surface over the local player's board. It follows one finger: a drag moves the pair column by
/// column, a downward flick drops it and a tap turns it.
class BattleTouchInputComponent : public Component, public PressListener {
 public:
  /// Distances here are in columns.
  static constexpr float HALF_GEM_OFFSET = 0.5f;
  static constexpr float TAP_THRESHOLD = 0.15f;
  static constexpr int AVG_SAMPLE_FRAME_COUNT = 3;

  void Describe(Fields& fields) override;

  /// Nothing happens before this, or after the board is gone.
  void Setup(std::weak_ptr<PuzzleController> board) { puzzleControllerInstance = std::move(board); }

  void OnPointerDown(PointerEvent& pointer) override;
  void OnPointerUp(PointerEvent& pointer) override;

  void RemoveAllTutorialEvents() { CheckIfTutorialBlocks.Clear(); }

  TutorialVetoes CheckIfTutorialBlocks;

 private:
  /// The press being followed.
  struct PointerHandler {
    std::shared_ptr<PointerEvent> EvtData;
    Vec2 StartWorldPos{0};
    /// Running sums of the last few frames' movements.
    Vec2 FuzzySum{0};
    /// Minus the columns moved so far.
    int movesSinceStart = 0;
    bool isTap = true;
    bool isPointerUp = false;
  };

  void Update() override;
  /// True when the press has dropped the pair, which ends it.
  bool FollowMovement(PuzzleController& board, PointerHandler& press);
  void StepHorizontally(PuzzleController& board, PointerHandler& press, float offset);
  Vec2 ToColumns(const PointerEvent& pointer, Vec2 screenPoint) const;

  /// The width of a board column in this node's units.
  float columnWidth = 100;
  std::weak_ptr<PuzzleController> puzzleControllerInstance;
  std::optional<PointerHandler> pHandle;
};

}  // namespace tarvo
