/*
 * Plays through the game's tutorial by driving its window as a player would. Each call of `Follow`
 * looks at what is on screen, makes at most one move and returns a description of it, or an empty
 * string when it found nothing to do. A running match comes first, then story pages, popups and
 * the name panel, then the pointing hand, and last the plain buttons and reward screens. Between
 * calls the guide remembers just where the hand last tapped and how often in a row, which lets it
 * notice a tap that has no effect.
 */
#include "support/tutorial_guide.h"

#include <cmath>
#include <set>

#include "engine/os/display.h"
#include "engine/ui/controls/input_field.h"
#include "engine/ui/rect_transform.h"
#include "game/backend/game_data.h"
#include "game/battle/board/gem_border.h"
#include "game/battle/board/gem_manager.h"
#include "game/battle/board/player_controller.h"
#include "game/battle/client/puzzle_client.h"
#include "game/battle/director/battle_manager.h"
#include "game/board/opponent/tunable_ai_handler.h"
#include "game/board/rules/puzzle_controller.h"
#include "game/shell/controls/tooltip_component.h"
#include "game/shell/screens/ui_manager.h"
#include "game/tutorial/tutorial_manager.h"
#include "support/title_data.h"

namespace tarvo {
namespace {

/// How far a drag or a swipe that the hand shows goes, in pixels of the window.
constexpr float SWIPE_LENGTH = 170;
constexpr double SWIPE_SECONDS = 0.15;
constexpr int TAPS_BEFORE_CLOSING = 4;
constexpr std::string_view PLAYER_NAME = "Lamplighter";

// A node can exist and still be hidden, by itself or through a parent.
bool IsShown(std::string_view name) {
  const Node* node = GameDriver::FindNode(name);
  return node && node->IsActiveInHierarchy();
}

/// The frame that a tooltip points at, when one points at something.
Node* TooltipTarget() {
  Node* screen = GameDriver::FindNode("tutorial_tooltip");
  Node* target = nullptr;
  if (screen) {
    screen->Visit(
        [&](Node& node) {
          const auto* rect = node.Get<RectTransform>();
          // Frames without any area are passed over, and of several that fit, the last one visited
          // wins.
          if (node.Get<TooltipComponent>() && rect && rect->Size().x > 0 && rect->Size().y > 0)
            target = &node;
        },
        Search::ActiveOnly);
  }
  return target;
}

// True at the step that asks the player to win the battle, where `PlayTheMatch` hands the board to
// an AI. Without a current step it is false.
bool IsLeftToThePlayer() {
  const Tutorial* step = TutorialManager::instance()->GetCurrentMainTutorialStep();
  return step && step->ActionEnum() == TutorialActions::WinBattle;
}

}  // namespace

TestServerOptions WithTheGamesTutorial(TestServerOptions options) {
  // `emplace` keeps a change that the caller has already given for one of these keys. A key
  // without a source file makes `value()` throw.
  for (const char* key : {"Tutorial 2.0", "ScenesWithOnDemand", "TutorialAssetBundles"})
    options.TitleData.emplace(key, ReadTitleData(key).value().Dump());
  return options;
}

std::string TutorialGuide::Follow() {
  const auto battle = BattleManager::instance();
  // While the match runs, its answer is returned even when empty, so the checks below wait until
  // the game is over.
  if (battle->HasBattleClient() && battle->GetPuzzleClient()->isGameRunning && !battle->IsGameOver())
    return PlayTheMatch();
  if (Node* next = GameDriver::FindNode("narrative_delivery/NextButton")) {
    driver.TapAt(GameDriver::PositionOf(*next));
    return "read on";
  }
  if (Node* accept = GameDriver::FindNode("popup_generic_message/AcceptButton")) {
    driver.TapAt(GameDriver::PositionOf(*accept));
    return "accepted";
  }
  if (IsShown("TutorialNamePanel/NameField")) {
    driver.Tap("TutorialNamePanel/NameField");
    // Emptied first, so that the typed name does not join text already in the field.
    Handle<InputField>(GameDriver::FindNode("TutorialNamePanel/NameField")->Get<InputField>())->SetText("");
    driver.TypeText(std::string(PLAYER_NAME));
    driver.Tap("TutorialNamePanel/ConfirmButton");
    return "chose a name";
  }
  // The hand goes before the general buttons, because it shows which control the tutorial is
  // waiting for.
  if (std::string done = FollowTheHand(); !done.empty()) return done;
  return TapOn();
}

std::string TutorialGuide::PlayTheMatch() {
  PuzzleClient& client = *BattleManager::instance()->GetPuzzleClient();
  PlayerController& player = *client.GetPlayerController(0);
  if (IsLeftToThePlayer()) {
    // The AI from an earlier call is still playing, and a second one would replace it in the
    // middle of the match.
    if (player.AIHandler) return "";
    player.EnableAIControl(std::make_unique<TunableAIHandler>(player, *client.GetPuzzleController(0),
                                                              GameData::CharacterDB().GetAIParameters("hard"),
                                                              1, Engine::Random()));
    return "played on";
  }
  // Ghosts show where the pair should land, so they go before the hand. An empty answer means that
  // there are none or that the pair cannot be steered now, and the hand is tried.
  if (std::string done = SteerOntoTheGhosts(); !done.empty()) return done;
  return FollowTheHand();
}

std::string TutorialGuide::SteerOntoTheGhosts() {
  PuzzleClient& client = *BattleManager::instance()->GetPuzzleClient();
  const PlayerController& player = *client.GetPlayerController(0);
  PuzzleController& board = *client.GetPuzzleController(0);
  if (!player.GemMan || !player.GemMan->TutorialForeshadow || player.GemMan->TutorialForeshadow->empty())
    return "";
  if (!board.IsActiveGemPhase() || !board.CurrentBoardState.ActiveGemData) return "";

  std::set<int> columns;
  for (const auto& ghost : *player.GemMan->TutorialForeshadow) {
    // Dividing a ghost's local x by its width gives its column: 2.5 widths lies in column 2. The
    // set merges ghosts that stand on each other, so one column means an upright pair and two mean
    // a flat one.
    if (ghost)
      columns.insert(static_cast<int>(std::floor(ghost->GetNode().LocalPosition().x / ghost->Width())));
  }
  if (columns.empty()) return "";
  const tarvocore::ActiveGemData& pair = *board.CurrentBoardState.ActiveGemData;
  const bool isUpright = pair.GetFirstPieceColumn() == pair.GetSecondPieceColumn();
  // Ghosts side by side want the pair laid flat: it turns first, as the hand shows, or by its key.
  if (isUpright != (columns.size() == 1)) {
    // With the hand asking for the turn, the empty answer lets `PlayTheMatch` go on to
    // `FollowTheHand`, which taps there.
    if (GameDriver::FindNode("gesture_overlay/TapToRotate")) return "";
    driver.PressKey(Key::X);
    return "turned the pair to fit the ghosts";
  }
  // Compares the leftmost column of the pair with that of the ghosts, the set being sorted. A pair
  // in columns 3 and 4 with ghosts in 1 and 2 compares 3 with 1 and goes left. Each call presses
  // one key, and the next reads the pair's position afresh.
  const int pairColumn = std::min(pair.GetFirstPieceColumn(), pair.GetSecondPieceColumn());
  if (pairColumn == *columns.begin()) {
    driver.PressKey(Key::Down);
    return "dropped the pair onto the ghosts";
  }
  driver.PressKey(pairColumn > *columns.begin() ? Key::Left : Key::Right);
  return "steered the pair towards the ghosts";
}

std::string TutorialGuide::FollowTheHand() {
  if (!GameDriver::FindNode("gesture_overlay")) return "";
  driver.RunFrames(3);  // A hand that has just appeared comes to rest where it points.
  for (const char* tap : {"Tap", "TapDown", "Point", "TapToRotate"}) {
    if (const Node* hand = GameDriver::FindNode(fmt::format("gesture_overlay/{}", tap))) {
      const Vec2 at = GameDriver::PositionOf(*hand);
      // A hand that taps the same spot in vain points at something covered: close what covers it.
      sameTaps = at == lastTap ? sameTaps + 1 : 0;
      lastTap = at;
      // The first tap on a spot counts 0, so the fifth visit in a row reaches 4 and looks for a
      // button that closes something. If none of them is found, the spot is tapped as usual. The
      // count starts over either way, which puts the next try four visits later.
      if (sameTaps >= TAPS_BEFORE_CLOSING) {
        sameTaps = 0;
        for (const char* name : {"CloseButton", "CloseCostumes", "CloseDrawer", "ClosePeek"}) {
          if (const Node* close = GameDriver::FindNode(name)) {
            driver.TapAt(GameDriver::PositionOf(*close));
            return "closed what covered the hand";
          }
        }
      }
      driver.TapAt(at);
      return fmt::format("tapped where the hand taps ({})", tap);
    }
  }
  if (const Node* hand = GameDriver::FindNode("gesture_overlay/DragUp")) {
    const Vec2 from = GameDriver::PositionOf(*hand);
    // The drag ends on the frame that the tooltip marks, if there is one, and otherwise a fixed
    // distance straight up, y growing upwards here.
    const Node* target = TooltipTarget();
    driver.Drag(from, target ? GameDriver::PositionOf(*target) : from + Vec2(0, SWIPE_LENGTH), 0.6);
    return "dragged where the hand drags";
  }
  // A swipe goes the whole way that its arrow shows, and briskly, as a lever wants.
  for (const auto& [name, direction] :
       {std::pair{"SwipeRight", Vec2(1, 0)}, std::pair{"SwipeLeft", Vec2(-1, 0)},
        std::pair{"SwipeDown", Vec2(0, -1)}}) {
    if (const Node* hand = GameDriver::FindNode(fmt::format("gesture_overlay/{}", name))) {
      const Vec2 from = GameDriver::PositionOf(*hand);
      const Vec2 size(Display::Size());
      // Maps the direction from -1..1 to 0..1 and so to a point between 10% and 90% of the window.
      // In a window 1000 wide, a swipe right ends at x = 900 and one left at x = 100. Only the
      // coordinate along the swipe is used; the other stays at the hand's.
      const Vec2 edge = glm::mix(size * 0.1f, size * 0.9f, (direction + 1.0f) / 2.0f);
      const Vec2 to = direction.x != 0 ? Vec2(edge.x, from.y) : Vec2(from.x, edge.y);
      driver.Drag(from, to, SWIPE_SECONDS);
      return fmt::format("swiped where the hand swipes ({})", name);
    }
  }
  return "";
}

// The last resort of `Follow`, for steps without a hand. It taps the first button found from the
// list, and only when there is none does it look for a reward screen, which it taps in the middle
// of the window.
std::string TutorialGuide::TapOn() {
  for (const char* button : {"ContinueButton", "AdvanceButton", "visual_dialog_popup/CloseButton",
                             "tutorial_support_unlocked_popup/OkButton"}) {
    if (const Node* node = GameDriver::FindNode(button)) {
      driver.TapAt(GameDriver::PositionOf(*node));
      return fmt::format("tapped on ({})", button);
    }
  }
  const UIManager& screens = *UIManager::instance();
  for (const ScreenNames screen :
       {ScreenNames::GachaRewards, ScreenNames::CharacterUnlock, ScreenNames::RewardSummary}) {
    if (screens.IsShowing(screen)) {
      driver.TapAt(Vec2(Display::Size()) / 2.0f);
      return fmt::format("tapped on ({})", EnumName(screen));
    }
  }
  return "";
}

}  // namespace tarvo
