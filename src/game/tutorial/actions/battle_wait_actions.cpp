/*
 * Holds the tutorial until something happens in the battle, and limits or marks what the player
 * can do meanwhile. Some waits subscribe to an event and complete from its handler; others look at
 * the battle once a frame, for states such as how far a pair has fallen. Battle objects are looked
 * up afresh or held by handle, so a wait can end when the battle goes away. The steps that block
 * input or show target cells complete at once, and their effect lasts until a matching step takes
 * it back.
 */
#include "game/tutorial/actions/battle_wait_actions.h"

#include <algorithm>
#include <map>

#include "base/strings.h"
#include "core/combat/skill_id.h"
#include "core/data/character_database_element.h"
#include "core/data/constants.h"
#include "engine/scene/template.h"
#include "engine/ui/rect_transform.h"
#include "game/battle/board/gem_border.h"
#include "game/battle/board/gem_manager.h"
#include "game/battle/board/player_controller.h"
#include "game/battle/client/puzzle_client.h"
#include "game/battle/director/battle_manager.h"
#include "game/battle/hud/battle_hud.h"
#include "game/battle/widgets/charged_button.h"
#include "game/board/input/battle_touch_input_component.h"
#include "game/board/rules/puzzle_controller.h"
#include "game/shell/guidance/input_blocker.h"
#include "game/shell/guidance/tutorial_identifier.h"
#include "game/shell/screens/ui_manager.h"
#include "game/shell/utils/console_log.h"
#include "game/tutorial/actions/step_values.h"
#include "game/tutorial/tutorial_manager.h"

namespace tarvo {
namespace {

using tarvocore::InputAction;

constexpr int LOCAL_PLAYER = 0;

// Logs nothing, since the polling loops call it every frame; the steps that care report a missing
// client themselves.
Handle<PuzzleClient> Client() {
  return Handle<PuzzleClient>(BattleManager::exists() ? BattleManager::instance()->GetPuzzleClient()
                                                      : nullptr);
}

PlayerController* LocalPlayer() {
  const Handle<PuzzleClient> client = Client();
  return client ? client->GetPlayerController(LOCAL_PLAYER) : nullptr;
}

PuzzleController* LocalBoard() {
  const Handle<PuzzleClient> client = Client();
  return client ? client->GetPuzzleController(LOCAL_PLAYER) : nullptr;
}

/// The local pair now under control; null between pairs.
std::shared_ptr<tarvocore::ActiveGemData> FallingPair() {
  const PuzzleController* board = LocalBoard();
  return board ? board->CurrentBoardState.ActiveGemData : nullptr;
}

BattleTouchInputComponent* TouchSurface(std::string_view tag) {
  auto* hud = UIManager::instance()->GetScreen<BattleHud>(ScreenNames::Battle);
  if (!hud) LogStepError(tag, "The battle screen is not open");
  // Only a closed battle screen is logged. An open one without a touch component gives null
  // silently, so callers must test the result.
  return hud ? hud->battleTouchComponent.Get() : nullptr;
}

bool IsSkillName(std::string_view name) {
  // The match is exact, including upper and lower case, against the names of the enum's entries.
  return std::ranges::any_of(EnumEntries<tarvocore::SkillID>(),
                             [name](const EnumEntry& entry) { return entry.name == name; });
}

}  // namespace

Routine WaitForGemsPlayedTutorialAction::ExecuteAction(std::string value, Callback onStepCompleted) {
  // Drops a subscription left from an earlier run, so that one drop is not counted twice.
  StopAction();
  const std::optional<int> count = ParseInt(value);
  if (!count) {
    LogStepError("WaitForGemsPlayedTutorialAction", value + " is not a number");
    co_return onStepCompleted();
  }
  gemsDropped = *count;
  TutorialManager::instance()->OnGemDropped.Subscribe(this, [this, onStepCompleted] {
    // Counts down to the drop that completes the step: with a value of 3 the counter goes 2, 1, 0
    // and the third drop completes it. A value of 0 or less still waits for one drop, since the
    // test is only made when a gem is dropped.
    if (--gemsDropped > 0) return;
    StopAction();
    onStepCompleted();
  });
}

void WaitForGemsPlayedTutorialAction::StopAction() {
  TutorialManager::instance()->OnGemDropped.Unsubscribe(this);
}

Routine WaitForGemFallTutorialAction::ExecuteAction(std::string value, Callback onStepCompleted) {
  constexpr std::string_view TAG = "WaitForGemFallTutorialAction";
  const std::optional<int> rows = ParseInt(value);
  if (!rows) LogStepError(TAG, value + " is not a number");
  // The checks build on each other, so only the first missing thing is logged. The test after them
  // then completes the step for whichever it was.
  if (rows && !Client()) LogStepError(TAG, "PuzzleClient is null");
  if (rows && Client() && !LocalBoard()) LogStepError(TAG, "PuzzleController is null");
  if (!LocalBoard() || !rows) co_return onStepCompleted();

  std::shared_ptr<tarvocore::ActiveGemData> pair;
  // Waits through the gap between pairs, and for a new pair to become active, before measuring.
  // The board is tested first on each pass, so a battle that ends here ends the wait, possibly
  // with no pair at all.
  while (LocalBoard() &&
         (!(pair = FallingPair()) || pair->ActiveGemState != tarvocore::ActiveGemState::Active))
    co_await EndOfFrame();
  const int firstRow = pair ? pair->GetLowestRowOccupied() : 0;
  // A pair that lands before it has come so far has come as far as it can.
  for (int lastRow = firstRow; lastRow > firstRow - *rows && pair && FallingPair() == pair;) {
    lastRow = pair->GetLowestRowOccupied();
    co_await EndOfFrame();
  }
  onStepCompleted();
}

Routine WaitForAttackTutorialAction::ExecuteAction(std::string value, Callback onStepCompleted) {
  StopAction();
  // The name is checked although it does not narrow the wait, so a misspelt value skips the step
  // and is logged.
  if (value != ANY && !IsSkillName(value)) {
    ConsoleLog::PrintLine("Skipping WaitForAttackTutorialAction because tutorialStepValue is invalid: " +
                          value);
    co_return onStepCompleted();
  }
  // An attack does not tell which skill made it, so any attack will do.
  skillName = value;
  TutorialManager::instance()->OnAttackPerformed.Subscribe(this, [this, onStepCompleted] {
    StopAction();
    onStepCompleted();
  });
}

void WaitForAttackTutorialAction::StopAction() {
  TutorialManager::instance()->OnAttackPerformed.Unsubscribe(this);
}

Routine WaitForSkillReadyTutorialAction::ExecuteAction(std::string, Callback onStepCompleted) {
  constexpr std::string_view TAG = "WaitForSkillReadyTutorialAction";
  if (!Client()) LogStepError(TAG, "PuzzleClient is null");
  if (Client() && !LocalPlayer()) LogStepError(TAG, "PlayerController is null");
  Handle<PlayerController> player(LocalPlayer());
  // The handle is tested on each frame, so a player that disappears ends the wait. A super that is
  // already available completes the step without a frame's delay.
  while (player && !player->IsSuperAvailable())
    co_await EndOfFrame();
  onStepCompleted();
}

Routine WaitForChargeButtonClickedTutorialAction::ExecuteAction(std::string value, Callback onStepCompleted) {
  constexpr std::string_view TAG = "WaitForChargeButtonClickedTutorialAction";
  // Must come before targetButton is replaced below, because StopAction unsubscribes from
  // whichever button the handle names at that moment.
  StopAction();
  buttonClicked = false;
  const TutorialIdentifier* identifier = TutorialManager::instance()->GetIdentifier(value);
  targetButton = identifier ? identifier->Get<ChargedButton>() : nullptr;
  if (!identifier) LogStepError(TAG, value + " identifier couldn't be found.");
  if (identifier && !targetButton)
    LogStepError(TAG, value + " identifier doesn't have a ChargeButton component.");
  if (!targetButton) co_return onStepCompleted();

  // The handler only sets the flag. Completion is reported by the routine after its loop, so the
  // click, the end of the match and the loss of the button share one exit.
  targetButton->onButtonUp.Subscribe(this, [this] {
    StopAction();
    buttonClicked = true;
  });
  // A match that ends first, or takes its button with it, ends the wait too.
  while (!buttonClicked && targetButton && !BattleManager::instance()->IsGameOver())
    co_await NextFrame();
  // Needed for the exits without a click, which leave the subscription in place.
  StopAction();
  onStepCompleted();
}

void WaitForChargeButtonClickedTutorialAction::StopAction() {
  if (targetButton) targetButton->onButtonUp.Unsubscribe(this);
}

Routine WaitForBattleButtonClickedTutorialAction::ExecuteAction(std::string, Callback onStepCompleted) {
  // Clears an earlier subscription first, so that one press completes the step only once.
  StopAction();
  TutorialManager::instance()->NextBattleAction.Subscribe(this, [this, onStepCompleted] {
    StopAction();
    onStepCompleted();
  });
  co_return;
}

void WaitForBattleButtonClickedTutorialAction::StopAction() {
  TutorialManager::instance()->NextBattleAction.Unsubscribe(this);
}

Routine BlockBattleInputTutorialAction::ExecuteAction(std::string value, Callback onStepCompleted) {
  BattleTouchInputComponent* touch = TouchSurface("BlockBattleInputTutorialAction");
  // Releasing removes every tutorial check on the touch surface, including those that
  // RestrictBattleInputTutorialAction added.
  if (touch && allowInput) {
    InputBlocker::Hide();
    touch->RemoveAllTutorialEvents();
  } else if (touch) {
    // Unlike the blocker of any screen, one whose hole is missing covers everything.
    const TutorialIdentifier* hole = TutorialManager::instance()->GetIdentifier(value);
    InputBlocker::Show(hole ? hole->Get<RectTransform>() : nullptr, nullptr, true);
    // The check answers true for any action, so the battle's own touch input is refused as well as
    // what the blocker covers. It stays after the step has completed.
    touch->CheckIfTutorialBlocks.Add(*this, [](InputAction) { return true; });
  }
  co_return onStepCompleted();
}

Routine RestrictBattleInputTutorialAction::ExecuteAction(std::string value, Callback onStepCompleted) {
  constexpr std::string_view TAG = "RestrictBattleInputTutorialAction";
  battleHud = UIManager::instance()->GetScreen<BattleHud>(ScreenNames::Battle);
  BattleTouchInputComponent* touch = battleHud ? battleHud->battleTouchComponent.Get() : nullptr;
  if (touch && !restrictInput) touch->RemoveAllTutorialEvents();
  const auto allowed =
      touch && restrictInput ? ReadStepValue<std::vector<InputAction>>(value, TAG) : std::nullopt;
  if (allowed) {
    inputActionAllowed = *allowed;
    // A drop already under way began before the new check, so it is cancelled rather than left to
    // run on.
    if (PuzzleController* board = LocalBoard()) board->CancelGemDrop();
    // The check holds its own copy of the list and blocks what is not in it. A list of two actions
    // lets those two through, and an empty list blocks all of them.
    touch->CheckIfTutorialBlocks.Add(
        *this, [allowed = *allowed](InputAction action) { return std::ranges::count(allowed, action) == 0; });
  }
  co_return onStepCompleted();
}

/// The board outlines the cells where the lesson wants the pair as it outlines where the pair would land;
/// a light and a gold frame in each of them tell the two apart.
void ShowGemGhostingTutorialAction::MarkTheTargets(GemManager& gems) {
  // Without the template the outlines stay as they are and only the frames are missing.
  const Node* mark = Templates::Find(TARGET_MARK);
  if (!mark) return LogStepError("ShowGemGhostingTutorialAction", fmt::format("There is no {}", TARGET_MARK));
  for (const Handle<GemBorder>& outline :
       gems.TutorialForeshadow.value_or(std::vector<Handle<GemBorder>>())) {
    if (!outline) continue;
    Node& light = Instantiate(*mark, &outline->GetNode());
    // A new child does not necessarily share its parent's layer, so the outline's layer is copied
    // to the whole mark to have both drawn together.
    light.SetLayerRecursively(outline->GetNode().Layer());
  }
}

/// A hand that shows a drop strokes down through this point: at the board's middle height its stroke stays
/// above the lit cells, which it would hide, and clear of the board's lower edge.
void ShowGemGhostingTutorialAction::TagTheTargetColumn(GemManager& gems) {
  const std::vector<Handle<GemBorder>> outlines =
      gems.TutorialForeshadow.value_or(std::vector<Handle<GemBorder>>());
  const auto first =
      std::ranges::find_if(outlines, [](const Handle<GemBorder>& outline) { return bool(outline); });
  // With no live outline there is nothing to hang the point on, so no identifier is registered.
  if (first == outlines.end()) return;
  const GemBorder& anchor = **first;
  // The outlines are compared by local position, which holds only while they share a parent. The
  // search covers them all because the first one need not be the leftmost.
  float left = anchor.GetNode().LocalPosition().x;
  float right = left;
  for (const Handle<GemBorder>& outline : outlines) {
    if (!outline) continue;
    left = std::min(left, outline->GetNode().LocalPosition().x);
    right = std::max(right, outline->GetNode().LocalPosition().x);
  }
  // The outline's node is one cell in size, so its children are placed in cells.
  const Vec3 from = anchor.GetNode().LocalPosition();
  const float middleRow = tarvocore::Constants::BY / 2.0f;
  Node& point = anchor.GetNode().CreateChild(std::string(TARGET_COLUMN_KEY));
  // Gives the offset from the anchor in cells. For outlines at x 100 and 200, an anchor at 100 and
  // a width of 100, the middle is 150 and the offset 0.5. With a middle row of 6 and an anchor at
  // y 200 with height 100, the point lies 6 - 2 = 4 cells up.
  point.SetLocalPosition(
      {((left + right) / 2 - from.x) / anchor.Width(), middleRow - from.y / anchor.Height(), 0});
  point.Add<TutorialIdentifier>().RegisterAs(std::string(TARGET_COLUMN_KEY));
}

Routine ShowGemGhostingTutorialAction::ExecuteAction(std::string value, Callback onStepCompleted) {
  constexpr std::string_view TAG = "ShowGemGhostingTutorialAction";
  const auto ghosts = ReadStepValue<std::map<std::string, GemGhostData>>(value, TAG);
  PlayerController* player = LocalPlayer();
  const auto* character = player ? player->ChosenCharacter() : nullptr;
  const std::string id = character ? character->ID : "";
  // The value maps character IDs to ghost data, so one step can serve different characters.
  // Without a map this is an empty iterator, which must not be compared; the test of `ghosts`
  // comes first below for that reason.
  const auto ghost = ghosts ? ghosts->find(id) : decltype(ghosts->find(id))();
  if (ghosts && ghost != ghosts->end() && player && player->GemMan) {
    // Creates the outlines that the next two calls read, so it has to stay first.
    player->GemMan->CreateTutorialForeshadow(ghost->second);
    MarkTheTargets(*player->GemMan);
    TagTheTargetColumn(*player->GemMan);
  } else if (ghosts) {
    LogStepError(TAG, "Can't find Data for Character: " + id);
  }
  co_return onStepCompleted();
}

Routine HideGemGhostingTutorialAction::ExecuteAction(std::string, Callback onStepCompleted) {
  PlayerController* player = LocalPlayer();
  // With no player or gem manager there is nothing to clean up, so the step completes without
  // logging.
  if (player && player->GemMan) player->GemMan->CleanTutorialForeshadow();
  co_return onStepCompleted();
}

}  // namespace tarvo
