/*
 * Sets up two board views on a headless match between two computer players, so that tests can
 * change the rules state of a board and look at what its view makes of it. The constructor spawns
 * the scene and binds one GemManager to each side of the match. Show and Deal write to the rules
 * of side 0 and then tell its view, while StepMatch advances the match and brings both views up to
 * date. Gems made here take their IDs from one counter, lastGemID, and views are looked up by
 * those IDs.
 */
#pragma once

#include <fmt/format.h>

#include <set>

#include "engine/assets/resources.h"
#include "engine/localization/localization.h"
#include "engine/localization/localization_source.h"
#include "game/backend/game_data.h"
#include "game/battle/board/client_gem.h"
#include "game/battle/board/client_power_gem.h"
#include "game/battle/board/gem_manager.h"
#include "game/battle/hud/client_board_reference.h"
#include "support/board_picture.h"
#include "support/engine_test.h"
#include "support/headless_match.h"
#include "support/title_data.h"

namespace tarvo {

inline constexpr float CELL = AUTHORED_CELL_SIZE;

// Views sit in the middle of their cells, so half a cell comes off: a local position of (2.5 *
// CELL, 0.5 * CELL) gives (2, 0).
inline Vec2 CellOf(const Component& view) {
  return Vec2(view.GetNode().LocalPosition()) / CELL - 0.5f;
}

/// Two boards side by side, the second at half size, as the HUD shows them.
class BoardViewTest : public EngineTest {
 protected:
  explicit BoardViewTest(bool draws = false) : EngineTest({.Content = true, .Graphics = draws}) {
    GameData::SetBattle(RealBattleData());
    Localization::AddSource(Resources::Require<LocalizationSource>("LocalizationSourceText"));
    Node& scene = Spawn(R"({"children": [{"name": "Camera", "Camera": {"orthographic": true}},
      {"name": "Screen", "style": "screen", "Canvas": {"camera": "@Camera"}, "children": [
        {"name": "Backdrop", "style": "backdrop"},
        {"name": "Own", "use": "board/board", "rect": {"left": 146, "bottom": 24}},
        {"name": "Other", "use": "board/board", "rect": {"pos": [330, -100]}, "scale": 0.5,
         "overrides": {"Next": {"active": false}}}]}]})");
    for (const int side : {0, 1}) {
      Node& board = *scene.FindDescendant(side == 0 ? "Own" : "Other");
      views[side] = &board.Add<GemManager>();
      // Points at the side's board but shares ownership of the whole match, so the match lives as
      // long as a view holds its rules.
      const std::shared_ptr<const PuzzleController> rules(match, &match->Side(side).Board);
      views[side]->Init(side, rules, *board.Get<ClientBoardReference>());
    }
  }

  GemManager& View() { return *views[0]; }
  PuzzleController& Rules() { return match->Side(0).Board; }
  GemGrid& Grid() { return Rules().CurrentBoardState.Board; }

  // Replaces the board of side 0. Old power gems go first, as they describe gems that the new grid
  // does not hold, and new ones are formed only after the gems have their IDs.
  void Show(const BoardPicture& picture) {
    Rules().CurrentBoardState.PowerGems.clear();
    Grid() = GridFromPicture(picture);
    for (const Cell cell : ALL_CELLS) {
      if (Gem* gem = GemAt(Grid(), cell)) gem->GemID = ++lastGemID;
    }
    Rules().FormPowerGems(Rules().CurrentBoardState);
    View().UpdateStaticGems(Grid());
  }

  // The counter goes up after the call, not inside it, because C++ does not fix the order in which
  // the two arguments are evaluated.
  void Deal(char first, char second) {
    Rules().SpawnNewBlockPair(GemFromLetter(first, lastGemID + 1), GemFromLetter(second, lastGemID + 2));
    lastGemID += 2;
    Rules().SpawnActiveGem();
    View().CreateNewClientGemPairs();
  }

  // The cell must hold a gem, since the result of GemAt is used unchecked; a gem that has no view
  // makes at() throw.
  ClientGem& ViewAt(Cell cell) { return *View().GemDict.at(GemAt(Grid(), cell)->GemID); }

  /// The view of a new power gem at the bottom left, made without a board.
  ClientPowerGem& PowerGemView(int width, int height, std::set<tarvocore::SkillID> abilities = {}) {
    auto powerGem = std::make_shared<tarvocore::PowerGem>(++lastGemID, 0, 0, width, height, 0);
    powerGem->abilities = std::move(abilities);
    View().CreateClientPowerGem(powerGem);
    return *View().PowerGemDict.at(lastGemID);
  }

  Node& Effects() { return View().BoardReference->VFXContainer().GetNode(); }

  /// The effects shown since the last call, as "name x y" in cells.
  std::vector<std::string> TakeEffects() {
    // Each effect is destroyed at once, so the next call reports only newer ones. The format drops
    // trailing zeros: 2 cells reads "2" and one and a half reads "1.5".
    std::vector<std::string> effects;
    for (Node* effect : Effects().Children()) {
      const Vec3 place = effect->LocalPosition() / CELL;
      effects.push_back(fmt::format("{} {:g} {:g}", effect->Name(), place.x, place.y));
      effect->DestroyNow();
    }
    return effects;
  }

  /// One frame of the computer players' match, shown as the message client would show it.
  bool StepMatch() {
    // Kept until the end, so that the step that finishes the match is still shown in both views.
    const bool goesOn = match->Step();
    for (const int side : {0, 1}) {
      GemManager& view = *views[side];
      PuzzleController& board = match->Side(side).Board;
      BoardState& state = board.CurrentBoardState;
      // A view without a next pair has shown nothing yet. The active pair is swapped into the next
      // pair's place for one call and then swapped back, after which the check below finds a
      // different next pair and creates that one too.
      if (state.ActiveGemData && !view.NextGemPair.First) {
        // The first two pairs come in one message.
        std::swap(state.NextPair, state.ActiveGemData->ActivePair);
        view.CreateNewClientGemPairs();
        std::swap(state.NextPair, state.ActiveGemData->ActivePair);
      }
      if (state.ActiveGemData && view.NextGemPair.First->GemData != state.NextPair.First) {
        view.CreateNewClientGemPairs();
      }
      view.SetOverstackState(board.CurrentPuzzleState == PuzzleState::BoardFilledState);
      view.FollowBoard();
    }
    RunFrames();
    return goesOn;
  }

  // Member initialisers run before the constructor's body, which already needs the match to bind
  // the views.
  std::shared_ptr<HeadlessMatch> match = std::make_shared<HeadlessMatch>(
      RealBattleData(),
      std::array<HeadlessPlayer::Options, 2>{
          {{.Profile = "hard", .Difficulty = 8}, {.Profile = "hard", .Difficulty = 8}}},
      3);
  std::array<Handle<GemManager>, 2> views;
  int lastGemID = 1000;
};

}  // namespace tarvo
