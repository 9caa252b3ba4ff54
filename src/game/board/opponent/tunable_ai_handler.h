#pragma once

#include <memory>
#include <optional>

#include "core/data/ai_parameters_database_element.h"
#include "game/board/opponent/base_ai_handler.h"
#include "game/board/opponent/move_search.h"

namespace tarvo {

/// The computer player of tours and the tutorial. It picks a place for each pair, steers there one step a
/// tick, drops so as to land when its turn time is up, and fires its super as soon as it can.
class TunableAIHandler final : public BaseAIHandler {
 public:
  /// `profile` outlives the handler. A higher `difficulty` shortens the profile's turn times.
  TunableAIHandler(BoardHost& host, PuzzleController& controller,
                   const tarvocore::AIParametersDatabaseElement& profile, int difficulty,
                   RandomSource& random);
  TunableAIHandler(BoardHost&, PuzzleController&, tarvocore::AIParametersDatabaseElement&&, int,
                   RandomSource&) = delete;

  void TickAI() override;
  void CalculateTurnDuration();

  /// Seconds that a turn may take, with the difficulty applied.
  float LocalTurnTimeRangeMin;
  float LocalTurnTimeRangeMax;

 private:
  void ApplyDifficulty(int difficulty);
  void ChooseGoal(const tarvocore::ActiveGemData& pair);
  void PerformActionTowardsGoal(const tarvocore::ActiveGemData& pair);
  void UpdateInputTime(const tarvocore::ActiveGemData& pair);
  void StartTurn();

  MoveSearch search;
  std::optional<AIMove> goalMove;
  /// The pair for which the goal was chosen.
  std::shared_ptr<tarvocore::ActiveGemData> goalActiveGems;
  float currentTurnTimeRemaining = 0;
  bool readyToDrop = false;
};

}  // namespace tarvo
