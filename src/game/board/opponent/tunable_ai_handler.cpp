/*
 * Plays one pair at a time on a fixed tick: choose a goal once, steer towards it one step a tick,
 * then drop when the time left matches the fall. A pair is new when its record differs from the
 * remembered one; that clears the goal and draws a fresh turn time. The steps of a tick depend on
 * their order, because each reads the goal or the ready flag that an earlier one set.
 */
#include "game/board/opponent/tunable_ai_handler.h"

#include <algorithm>

namespace tarvo {
namespace {

using tarvocore::ActiveGemData;

constexpr int MIN_TURN_TIME_INDEX = 0;
constexpr int MAX_TURN_TIME_INDEX = 1;
constexpr float TICK_SECONDS = 0.2f;

}  // namespace

TunableAIHandler::TunableAIHandler(BoardHost& host, PuzzleController& controller,
                                   const tarvocore::AIParametersDatabaseElement& profile, int difficulty,
                                   RandomSource& random)
    : BaseAIHandler(host, controller, random),
      LocalTurnTimeRangeMin(profile.TurnTimeRange.at(MIN_TURN_TIME_INDEX)),
      LocalTurnTimeRangeMax(profile.TurnTimeRange.at(MAX_TURN_TIME_INDEX)),
      search(profile, controller, random) {
  updateInterval = TICK_SECONDS;
  CalculateTurnDuration();
  ApplyDifficulty(difficulty);
}

// Moves each turn time towards MinAITurnTime in even steps. With 5 levels, level 3 gives a
// hardness of 2 / 4 = 0.5, so 5 seconds against a minimum of 1 become 3. Times at or below the
// minimum stay as they are.
void TunableAIHandler::ApplyDifficulty(int difficulty) {
  const auto& tuning = myController.Tuning();
  const int steps = std::max(tuning.MaxAIDifficulty - 1, 1);
  const int step = std::max(std::min(difficulty, tuning.MaxAIDifficulty), 1) - 1;
  const float hardness = static_cast<float>(step) / static_cast<float>(steps);
  for (float* time : {&LocalTurnTimeRangeMin, &LocalTurnTimeRangeMax}) {
    if (*time > tuning.MinAITurnTime) *time += (tuning.MinAITurnTime - *time) * hardness;
  }
}

void TunableAIHandler::CalculateTurnDuration() {
  currentTurnTimeRemaining = random.Between(LocalTurnTimeRangeMin, LocalTurnTimeRangeMax);
}

void TunableAIHandler::TickAI() {
  const auto pair = myController.CurrentBoardState.ActiveGemData;
  if (pair && myController.AcceptsInput()) {
    if (std::exchange(goalActiveGems, pair) != pair) StartTurn();
    if (!goalMove) ChooseGoal(*pair);
    PerformActionTowardsGoal(*pair);
    UpdateInputTime(*pair);
  }
  // Outside the block above, so the super can fire even while no pair accepts input.
  if (host.IsSuperAvailable()) ActivateSuper();
}

void TunableAIHandler::StartTurn() {
  goalMove.reset();
  readyToDrop = false;
  CalculateTurnDuration();
}

void TunableAIHandler::ChooseGoal(const ActiveGemData& pair) {
  const auto isDiamond = [](const GemPtr& gem) { return gem->Type() == tarvocore::GemType::DiamondGem; };
  if (isDiamond(pair.ActivePair.First) || isDiamond(pair.ActivePair.Second)) {
    goalMove = GetBestDiamondMove(pair);
  } else {
    goalMove = search.GetBestMove(myController.CurrentBoardState, pair.ActivePair, /*depth=*/0);
  }
}

void TunableAIHandler::PerformActionTowardsGoal(const ActiveGemData& pair) {
  if (!goalMove || readyToDrop) return;
  // Compared before this tick's steps, so the flag goes up one tick after the pair arrives.
  readyToDrop = *goalMove == AIMove{pair.GetFirstPieceColumn(), pair.RelativePosition};

  const int turns = static_cast<int>(pair.RelativePosition) - static_cast<int>(goalMove->orientation);
  // A difference of -3 wraps round the four positions to 1.
  if (turns == 1 || turns == -3) {
    ActionRotateCounterclockwise();
  } else if (turns != 0) {
    ActionRotateClockwise();
  }
  const int columns = goalMove->col - pair.GetFirstPieceColumn();
  if (columns != 0) ActionHorizontal(columns > 0 ? 1 : -1);
}

void TunableAIHandler::UpdateInputTime(const ActiveGemData& pair) {
  currentTurnTimeRemaining -= updateInterval;
  if (!readyToDrop) return;
  const auto fall = [this](Cell cell) { return cell.Row - GetRowDropIndex(CurrentBoard(), cell, false); };
  const float rows = static_cast<float>(std::min(fall(FirstCell(pair)), fall(SecondCell(pair)))) -
                     pair.PositionWithinCell.y();
  // With 6 rows to fall at 12 rows a second, the drop waits until 0.5 seconds or less remain.
  if (currentTurnTimeRemaining > rows / myController.GetDropSpeed()) return;
  ActionDrop();
  StartTurn();
}

}  // namespace tarvo
