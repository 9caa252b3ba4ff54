/*
 * Moves the falling pair and draws the outlines that go with it. `CreateNewClientGemPairs` turns
 * the preview into the falling pair and spawns the next preview; `UpdateActiveGems` and
 * `UpdateForeshadows` then place the pair, the pivot marker and the landing outlines from the
 * board's state. The outlines are made once and from then on shown or hidden together. Tutorial
 * outlines are a separate set, which must be cleaned before another can be shown.
 */
#include <cmath>
#include <numbers>

#include "engine/time/time.h"
#include "game/battle/board/client_gem.h"
#include "game/battle/board/gem_border.h"
#include "game/battle/board/gem_manager.h"
#include "game/battle/hud/client_board_reference.h"
#include "game/board/rules/puzzle_controller.h"
#include "game/shell/utils/console_log.h"

namespace tarvo {
namespace {

using tarvocore::SecondaryAnimation;

// About 29 degrees for each call of `CalculateRotatedSlidPosition`, so a quarter turn takes four
// steps.
constexpr float MAX_SWING_RADIANS = 0.5f;
constexpr float MAX_SWING_LENGTH_CHANGE = 1;

void LogError(std::string_view message) {
  ConsoleLog::PrintLine(message, Utils::LogLevel::Error, "GemManager");
}

/// Breathes, so that a cell that the tutorial asks for stands apart from the landing preview. It sits on the
/// outline's picture, not on the outline, whose scale is the width of a cell; and it keeps time while the
/// match is paused, when the tutorial explains.
class TutorialGhostPulse : public Component {
 public:
  void Describe(Fields&) override {}

 protected:
  void Update() override {
    constexpr double PERIOD_SECONDS = 1.1;
    constexpr float SWELL = 0.12f;
    const double phase = Time::UnscaledElapsed() * 2 * std::numbers::pi / PERIOD_SECONDS;
    // The sine is brought into 0 to 1, so the scale swings between 1 and 1.12 and does not shrink
    // below the normal size.
    GetNode().SetLocalScale(Vec3(1 + SWELL * static_cast<float>(0.5 + 0.5 * std::sin(phase))));
  }
};

void ShowLanding(GemBorder& outline, const ClientGem& gem, int column, int row) {
  outline.SetForeshadowMesh(gem.MeshType());
  outline.SetForeshadowMaterial(gem.GemColorIndex());
  outline.SetGridPosition({column, row});
}

}  // namespace

void GemGhostData::Describe(Fields& fields) {
  fields.Optional("PositionX", PositionX);
  fields.Optional("PositionY", PositionY);
  fields.Optional("Width", Width);
  fields.Optional("Height", Height);
  fields.Optional("Color", Color);
}

// Needs a board controller. The first call finds no preview, so it makes the outlines and a
// preview but no falling pair; the second call promotes that preview. The outlines therefore exist
// by the time `UpdateActiveGems` has a pair to place.
void GemManager::CreateNewClientGemPairs() {
  const auto activate = [this](ClientGem& view, std::string name) {
    // From here on the view is found by its gem's id, so once the gem has landed
    // `UpdateStaticGems` goes on using it instead of spawning another.
    GemDict[view.GemID()] = &view;
    view.Init(*BoardReference, nullptr, false);
    view.GetNode().SetName(std::move(name));
  };
  if (NextGemPair.First) {
    ActiveGemPair = NextGemPair;
    activate(*ActiveGemPair.First, "Gem.Active.First");
    activate(*ActiveGemPair.Second, "Gem.Active.Second");
  } else {
    CreatePivot();
    CreateForeshadow();
  }

  const auto& next = myController->CurrentBoardState.NextPair;
  ClientGem& first = SpawnClientGem(next.First, true);
  ClientGem& second = SpawnClientGem(next.Second, true);
  NextGemPair = {&first, &second};
  first.GetNode().SetName("Gem.Next.First");
  second.GetNode().SetName("Gem.Next.Second");
  // The first gem hangs one gem height below the second.
  first.GetNode().SetLocalPosition({0, -first.Height(), 0});
  second.GetNode().SetLocalPosition(Vec3(0));
  // At once, or a frame could show the falling pair at the preview's offsets.
  UpdateActiveGems();
}

GemBorder& GemManager::MakeOutline() const {
  Node& grid = BoardReference->BoardTransform().GetNode();
  GemBorder& outline = Instantiate(PuzzleDefinition::Instance()->GemBorderTemplate, &grid);
  outline.Init(*BoardReference);
  return outline;
}

void GemManager::CreatePivot() {
  if (PivotMarker) return;
  PivotMarker = &MakeOutline();
  PivotMarker->SetPivotMaterial();
  // `SetForeshadowVisibilty` acts only on a change, so a new outline has to take over the current
  // state itself.
  PivotMarker->GetNode().SetActive(showForeshadow);
}

void GemManager::CreateForeshadow() {
  if (Foreshadow.First) return;
  Foreshadow = {&MakeOutline(), &MakeOutline()};
  Foreshadow.First->GetNode().SetActive(showForeshadow);
  Foreshadow.Second->GetNode().SetActive(showForeshadow);
}

void GemManager::SetForeshadowVisibilty(bool isVisible) {
  if (std::exchange(showForeshadow, isVisible) == isVisible) return;
  for (const auto& outline : {PivotMarker, Foreshadow.First, Foreshadow.Second}) {
    if (outline) outline->GetNode().SetActive(isVisible);
  }
}

void GemManager::UpdateActiveGems() {
  const auto& pair = myController->CurrentBoardState.ActiveGemData;
  if (!pair || !ActiveGemPair.First) return;

  // When one gem of the pair falls alone, it takes its height from the secondary position, while
  // the other keeps the common one. The sideways offset is shared by both. A gem in row 5 that has
  // fallen 0.25 is drawn at 4.75.
  const auto place = [&](ClientGem& view, Cell cell, SecondaryAnimation whenFallingAlone) {
    const bool isAlone = pair->UseSecondaryPosition == whenFallingAlone;
    const float fallen = (isAlone ? pair->PositionWithinCellSecondary : pair->PositionWithinCell).y();
    view.SetPosition({cell.Column + pair->PositionWithinCell.x() + DeltaX, cell.Row - fallen});
  };
  place(*ActiveGemPair.First, FirstCell(*pair), SecondaryAnimation::FirstGem);
  place(*ActiveGemPair.Second, SecondCell(*pair), SecondaryAnimation::SecondGem);
  PivotMarker->SetPivotMesh(ActiveGemPair.First->MeshType());
  // Read back after the first gem has been placed, so the marker does not trail a frame behind.
  PivotMarker->SetLocalPosition(ActiveGemPair.First->GetNode().LocalPosition());
}

void GemManager::UpdateForeshadows() {
  if (!myController || !ActiveGemPair.First) return;
  const BoardState& state = myController->CurrentBoardState;
  if (!state.ActiveGemData || state.ActiveGemData->ActiveGemState != tarvocore::ActiveGemState::Active)
    return;
  const Cell first = FirstCell(*state.ActiveGemData);
  const Cell second = SecondCell(*state.ActiveGemData);
  // While the first gem is still above the board, the outlines stay where they were.
  if (first.Row >= tarvocore::Constants::BY) return;

  ForeshadowColA = first.Column;
  ForeshadowColB = second.Column;
  ForeshadowRowA = FindEmptyRowDownFrom(state.Board, first);
  ForeshadowRowB = FindEmptyRowDownFrom(state.Board, second);
  // Each search looks at the board alone and does not know of the other gem, so in a shared column
  // both find the same row. The upper gem lands on the lower one: if both find row 3 and the first
  // gem is above, it gets row 4 and the second keeps row 3.
  if (first.Column == second.Column) ++(first.Row < second.Row ? ForeshadowRowB : ForeshadowRowA);
  ShowLanding(*Foreshadow.First, *ActiveGemPair.First, ForeshadowColA, ForeshadowRowA);
  ShowLanding(*Foreshadow.Second, *ActiveGemPair.Second, ForeshadowColB, ForeshadowRowB);
}

void GemManager::CreateTutorialForeshadow(const GemGhostData& data) {
  // Cleaning empties the list but keeps it, so an empty list does not stand in the way of a new
  // set.
  if (TutorialForeshadow && !TutorialForeshadow->empty()) {
    return LogError("We are already showing gem shadows for the Tutorial");
  }
  TutorialForeshadow.emplace();
  // A width of 2 and a height of 3 make six outlines, counted right and up from the given
  // position; a zero in either makes none.
  for (int x = 0; x < data.Width; ++x) {
    for (int y = 0; y < data.Height; ++y) {
      GemBorder& outline = MakeOutline();
      outline.SetGridPosition({data.PositionX + x, data.PositionY + y});
      outline.SetForeshadowMesh(GemMeshType::Normal);
      outline.SetForeshadowMaterial(data.Color);
      for (Node* picture : outline.GetNode().Children()) {
        picture->Add<TutorialGhostPulse>();
      }
      TutorialForeshadow->emplace_back(&outline);
    }
  }
}

void GemManager::CleanTutorialForeshadow() {
  if (!TutorialForeshadow) return LogError("Trying to clean the tutorial foreshadow before it's ready");
  for (const auto& outline : *TutorialForeshadow) {
    if (outline) outline->GetNode().Destroy();
  }
  TutorialForeshadow->clear();
}

// Returns the next place without moving anything, so the caller has to apply it for the swing to
// go on. Both views of the falling pair must exist once the early return is passed.
Vec3 GemManager::CalculateRotatedSlidPosition(float activeSX, float activeSY,
                                              bool newActiveGemCreated) const {
  const Vec3 target(activeSX, activeSY, 0);
  if (newActiveGemCreated || !myController || !myController->AcceptsInput()) return target;

  const Vec3 pivot = ActiveGemPair.First->GetNode().LocalPosition();
  const Vec3 from = ActiveGemPair.Second->GetNode().LocalPosition() - pivot;
  const Vec3 to = target - pivot;
  const Vec3 axis = glm::cross(from, to);
  // The cross product vanishes when both directions lie on one line, including a half turn. There
  // is no axis to turn about then, and normalizing it would fail, so the gem goes straight to its
  // target.
  if (RoundToInt(glm::dot(axis, axis)) == 0) return target;

  // This angle has no sign; the direction of the turn lies in the axis. For a quarter turn it is
  // about 1.57, cut to 0.5.
  const float angle = std::min(std::atan2(glm::length(axis), glm::dot(from, to)), MAX_SWING_RADIANS);
  // The distance to the pivot changes by at most 1 a call: from 40 towards 44 it becomes 41.
  const float length = MoveTowards(glm::length(from), glm::length(to), MAX_SWING_LENGTH_CHANGE);
  return pivot + glm::angleAxis(angle, glm::normalize(axis)) * glm::normalize(from) * length;
}

}  // namespace tarvo
