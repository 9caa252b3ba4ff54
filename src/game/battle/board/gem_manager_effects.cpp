/*
 * Animates the board as a whole: the clearing of the lowest rows after an overstack, the turn to
 * stone and the shake. `SetOverstackState` rewinds the clearing, and `UpdateStaticGems` then calls
 * `UpdateOverstackedGems` in place of its usual work. The clearing waits for a delay, breaks the
 * bottom row, and then slides the rest down and breaks the next row in turn. The grid is only
 * read; how far the views have sunk is kept in `overstackRowsDropped` and `dropProgress`. The
 * shake runs on a clock of its own.
 */
#include <map>

#include "game/backend/game_data.h"
#include "game/battle/board/client_gem.h"
#include "game/battle/board/client_power_gem.h"
#include "game/battle/board/gem_manager.h"
#include "game/battle/director/battle_manager.h"
#include "game/battle/director/battle_vfx_data.h"
#include "game/battle/effects/vfx_manager.h"
#include "game/battle/hud/battle_hud.h"
#include "game/battle/hud/client_board_reference.h"
#include "game/shell/utils/tarvo_utils.h"

namespace tarvo {
namespace {

using tarvocore::Constants::BX;

void ShowBoardEffect(Node& container, Node* effect, Vec2 position) {
  if (effect)
    BattleManager::instance()->VFXManager->CreateBoardVFX(container, *effect, {position, 0}, Vec3(1));
}

}  // namespace

void GemManager::SetOverstackState(bool state) {
  // Setting the same state again changes nothing, so a repeated call does not restart a running
  // animation.
  if (std::exchange(gemsAreOverstacked, state) == state) return;
  overstackState = OverstackAnimationState::Uninitialized;
  overstackRowsDropped = 0;
  overstackElapsedTime = 0;
  dropProgress = 0;
  if (!state) return;

  // The middle of the board's width, at the upper edge of the rows to be cleared.
  const Vec2 cut(BoardReference->VFXContainer().LocalRect().width / 2,
                 GameData::Gameplay().BoardClearRowCount * BoardReference->RowHeight());
  ShowBoardEffect(Effects(), BattleManager::instance()->VFXData().OverstackCutVFX, cut);
}

void GemManager::UpdateOverstackedGems(const GemGrid& currentBoard) {
  switch (overstackState) {
    case OverstackAnimationState::Uninitialized:
      InitializeOverstack(currentBoard);
      overstackState = OverstackAnimationState::Start;
      break;
    case OverstackAnimationState::Start:
      if (overstackElapsedTime < GameData::Gameplay().OverstackStartDropDelay) break;
      ExplodeOverstackedRow(0, currentBoard);
      overstackState = OverstackAnimationState::DropRow;
      break;
    case OverstackAnimationState::DropRow:
      DropOverstackedRows(currentBoard);
      break;
    case OverstackAnimationState::Finished:
      break;
  }
  // Time also counts in the frame that sets up the views, so the start delay includes it.
  overstackElapsedTime += Time::DeltaTime();
}

void GemManager::InitializeOverstack(const GemGrid& currentBoard) {
  const int clearedRows = GameData::Gameplay().BoardClearRowCount;
  // By id, with the records that the cells hold now, which the views are refreshed from.
  std::map<int, PowerGemPtr> survivingPowerGems;
  for (const Cell cell : ALL_CELLS) {
    const GemPtr& gem = currentBoard[cell.Column][cell.Row];
    if (!gem) continue;
    // A gem of a power gem normally has no view of its own, and its power gem is noted instead. If
    // the gem does have one, it is shown as a single gem.
    if (const PowerGemPtr& powerGem = gem->PowerGemRef(); powerGem && !FindGemView(gem->GemID)) {
      // The bottom row decides: with 4 rows to clear, a power gem at row 4 survives, while one at
      // row 3 loses its view below even if it reaches higher.
      if (powerGem->Y >= clearedRows) survivingPowerGems.emplace(powerGem->ID, powerGem);
      continue;
    }
    ShowGem(gem, cell, true);
    if (cell.Row < clearedRows) FindGemView(gem->GemID)->TurnToStone();
  }
  // Iterates over a copy, because entries are erased on the way.
  for (const auto& [id, view] : std::map(PowerGemDict)) {
    if (const auto surviving = survivingPowerGems.find(id); surviving != survivingPowerGems.end()) {
      view->PowerGemData = surviving->second;
      view->UpdatePowerMesh();
    } else {
      view->GetNode().DestroyNow();
      PowerGemDict.erase(id);
    }
  }
}

void GemManager::DropOverstackedRows(const GemGrid& currentBoard) {
  const auto& tuning = GameData::Gameplay();
  const float period = tuning.OverstackRowDropTime;
  // Runs from 0 to 1 once per row. With a delay of 1, a period of 0.5 and 1.75 seconds elapsed, it
  // is 0.25 / 0.5 = 0.5. The state before this one waits out the delay, so the difference is not
  // negative.
  const float phase = std::fmod(overstackElapsedTime - tuning.OverstackStartDropDelay, period) / period;
  // As long as the phase grows, the same row is still sinking. A smaller value means that a new
  // period has begun and the row is done.
  if (dropProgress <= phase) {
    dropProgress = phase;
    return SlideOverstackedGems(currentBoard);
  }

  dropProgress = 0;
  // Row 0 was broken before the first drop. With 3 rows to clear, the first two drops break rows 1
  // and 2, and the third ends the animation.
  if (++overstackRowsDropped < tuning.BoardClearRowCount) {
    ExplodeOverstackedRow(overstackRowsDropped, currentBoard);
    PlayGemAudio(PuzzleDefinition::Instance()->puzzleAudio.OverstackBurst);
  } else {
    overstackState = OverstackAnimationState::Finished;
  }
}

void GemManager::SlideOverstackedGems(const GemGrid& currentBoard) {
  const auto hud = BattleManager::instance()->Hud;
  const float slid = hud ? hud->EvaluateOverstackAnimCurve(dropProgress) : dropProgress;
  const auto slide = [&](BaseClientGem& view, int baseRow, int rows) {
    Vec3 position = view.GetNode().LocalPosition();
    // Worked out afresh from the row, not added to the last position, so a power gem that is met
    // once per cell still moves only once. With a row height and view height of 10, a gem in row 5
    // after one dropped row starts at 10 * (0.5 + 5 - 1) = 45 and ends at 35.
    position.y =
        BoardReference->RowHeight() * (rows / 2.0f + baseRow - overstackRowsDropped) - view.Height() * slid;
    view.GetNode().SetLocalPosition(position);
  };
  for (const Cell cell : ALL_CELLS) {
    const Gem* gem = GemAt(currentBoard, cell);
    // Rows up to this one have already been broken.
    if (!gem || cell.Row <= overstackRowsDropped) continue;
    if (ClientGem* view = FindGemView(gem->GemID)) {
      slide(*view, cell.Row, 1);
    } else if (const PowerGemPtr& powerGem = gem->PowerGemRef()) {
      if (ClientPowerGem* stone = FindPowerGemView(powerGem->ID))
        slide(*stone, powerGem->Y, powerGem->Height);
    }
  }
}

void GemManager::ExplodeOverstackedRow(int offset, const GemGrid& currentBoard) {
  int runStart = 0;
  // Goes one column past the last, so that a run reaching the right edge is closed as well.
  // `GemAt` has to give null there.
  for (int column = 0; column <= BX; ++column) {
    const Gem* gem = GemAt(currentBoard, {column, offset});
    if (!gem) {
      // With gems in columns 0 to 2 and a gap at 3, this plays the effect for 0 to 2 and starts
      // the next run at 4.
      PlayOverstackEffect(std::exchange(runStart, column + 1), column - 1);
    } else if (ClientGem* view = FindGemView(gem->GemID)) {
      view->OverstackExplode(Effects(), false);
      DespawnClientGem(*view, gem->GemID);
    }
  }
}

void GemManager::PlayOverstackEffect(int left, int right) {
  const auto& byLength = BattleManager::instance()->VFXData().OverstackBreakVFX;
  // Entry 0 is for a run of two gems, entry 1 for three. A single gem gives -1 and an empty run
  // -2, and neither shows an effect.
  const int entry = right - left - 1;
  if (entry < 0 || entry >= std::ssize(byLength)) return;
  const Vec2 center(BoardReference->GemWidth() * (left + right + 1) / 2, BoardReference->RowHeight() / 2);
  ShowBoardEffect(Effects(), byLength[entry], center);
}

void GemManager::TurnEntireBoardToStone() {
  // The previewed pair is not in `GemDict`, so it keeps its looks.
  for (const auto& [id, view] : GemDict) {
    view->TurnToStone();
  }
  for (const auto& [id, view] : PowerGemDict) {
    view->TurnToStone();
  }
}

// `ShakeStaticGems` only sets the flag, so asking again during a shake does not start it over.
void GemManager::UpdateShakeGems() {
  if (!gemsAreShaking) return;
  gemShakeElapsedTime += Time::DeltaTime();
  UpdateGemShakeState(gemShakeElapsedTime / PuzzleDefinition::Instance()->GemsShakeDuration);
}

void GemManager::UpdateGemShakeState(float shakeProgress) {
  if (shakeProgress > 1) {
    gemShakeElapsedTime = 0;
    gemsAreShaking = false;
    return;
  }
  const auto& shake = *PuzzleDefinition::Instance();
  const float tilt = TarvoUtils::VibrationValue(shakeProgress, static_cast<float>(shake.GemsShakeAngle),
                                                shake.GemsShakeCycles, shake.GemsShakeDampening);
  for (const auto& [id, view] : GemDict) {
    // Only the turn about z is replaced; the other two angles stay as they are.
    view->GetNode().SetLocalEuler({Vec2(view->GetNode().LocalEuler()), -tilt});
  }
}

void GemManager::PlayGemShakeAudio(int gemCount, int powerGemCount) {
  const auto& sounds = PuzzleDefinition::Instance()->puzzleAudio;
  if (gemCount > 0) PlayGemAudio(sounds.GemShakeSmall);
  if (powerGemCount > 0) PlayGemAudio(sounds.GemShakeLarge);
}

}  // namespace tarvo
