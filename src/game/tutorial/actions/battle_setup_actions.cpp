/*
 * Runs the tutorial steps that open a scripted match and change it while it is played. A step
 * reads its text value, acts on the battle and reports through onStepCompleted, which lets the
 * tutorial go on. The steps that set up, pause or charge something report at once, while those
 * that open, continue or win a match return first and report later from a hook or screen callback.
 * Bad values and missing battle objects are mostly logged and passed over, so that a script error
 * does not hold up the tutorial. StopAction undoes what a waiting step has hooked up.
 */
#include "game/tutorial/actions/battle_setup_actions.h"

#include "base/strings.h"
#include "core/data/character_database.h"
#include "core/data/tutorial_step_data.h"
#include "core/rules/game_room.h"
#include "game/backend/game_data.h"
#include "game/backend/player/play_fab_user_data.h"
#include "game/battle/board/player_controller.h"
#include "game/battle/client/puzzle_client.h"
#include "game/battle/director/battle_manager.h"
#include "game/battle/hud/battle_hud.h"
#include "game/board/link/network_manager.h"
#include "game/board/rules/puzzle_controller.h"
#include "game/shell/screens/ui_manager.h"
#include "game/shell/utils/console_log.h"
#include "game/tutorial/actions/step_values.h"
#include "game/tutorial/tutorial_manager.h"

namespace tarvo {
namespace {

using tarvocore::PlayerLoadout;
using tarvocore::StartBattleData;

constexpr int LOCAL_PLAYER = 0;
constexpr int COMPUTER_PLAYER = 1;

// The existence test comes first so that asking for the client does not reach for a battle manager
// that is not there. Callers get null with the error already logged, and need not log it again.
PuzzleClient* Client(std::string_view tag) {
  PuzzleClient* client = BattleManager::exists() ? BattleManager::instance()->GetPuzzleClient() : nullptr;
  if (!client) LogStepError(tag, "Puzzle Client is Null");
  return client;
}

/// The script's opponent, or the usual one where it names none that the game knows.
PlayerLoadout Opponent(const std::optional<StartBattleData>& data, std::string_view tag) {
  PlayerLoadout opponent = PlayerLoadout::DefaultPlayer2Loadout();
  // An unreadable value and an empty main character share one message; an ID that the character
  // database lacks gets its own. In both cases the default opponent set above stays.
  if (!data || data->EnemyLoadout.MainCharacterID.empty()) {
    LogStepError(tag, "Invalid json format");
  } else if (!GameData::CharacterDB().GetCharacter(data->EnemyLoadout.MainCharacterID)) {
    LogStepError(tag, data->EnemyLoadout.MainCharacterID + " is no character");
  } else {
    opponent = data->EnemyLoadout;
  }
  // An opponent without support characters gets two empty entries, whether it came from the script
  // or from the defaults, so the list is never empty when it reaches the battle.
  if (opponent.SupportCharacterIDs.empty()) opponent.SupportCharacterIDs = {"", ""};
  return opponent;
}

/// The pairs that the referee can deal; the others are logged and left out.
std::vector<std::string> DealablePairs(const std::vector<std::string>& pairs, std::string_view tag) {
  // Order and repeats are kept, since the pairs form a queue. Of three pairs with a bad second
  // one, the first and third remain, in that order.
  std::vector<std::string> dealable;
  for (const std::string& pair : pairs) {
    if (tarvocore::IsTutorialGemPair(pair)) {
      dealable.push_back(pair);
    } else {
      LogStepError(tag, "\"" + pair + "\" is not a pair of gems");
    }
  }
  return dealable;
}

/// The entries that name a cell and a gem; the others are logged and left out.
std::vector<tarvocore::TutorialBoardEntry> PlaceableGems(
    const std::vector<tarvocore::TutorialBoardEntry>& entries, std::string_view tag) {
  std::vector<tarvocore::TutorialBoardEntry> placeable;
  for (const auto& entry : entries) {
    if (tarvocore::IsTutorialBoardEntry(entry)) {
      placeable.push_back(entry);
    } else {
      LogStepError(tag, ToJson(entry).Dump() + " is not a gem on the board");
    }
  }
  return placeable;
}

}  // namespace

// A value that does not read still opens a match, against the usual opponent: the player is never left
// waiting for a battle that will not come.
Routine GoToBattleTutorialAction::ExecuteAction(std::string value, Callback onStepCompleted) {
  constexpr std::string_view TAG = "GoToBattleTutorialAction";
  // Drops the screen of an earlier run, because a restarted sequence can execute this same action
  // again.
  battleHud = nullptr;
  const auto data = ReadStepValue<StartBattleData>(value, TAG);
  const auto player = PlayFabUserData::instance();
  const PlayerLoadout* active = player ? player->ActiveLoadout() : nullptr;
  GameData::Mode().CurrentGameMode = tarvocore::GameMode::TutorialMatch;

  // The player's active loadout is used when there is one, otherwise the default one, so the match
  // can open without user data.
  auto battle = std::make_shared<BattleParameters>(
      BattleMode::Default, active ? *active : PlayerLoadout::DefaultPlayer1Loadout(), Opponent(data, TAG));
  // From here on an unreadable value acts like a default-built script, which spares the lines
  // below a test for missing data.
  const StartBattleData script = data.value_or(StartBattleData());
  battle->Player1InitialQueue = DealablePairs(script.GemQueue.Gems, TAG);
  battle->Player1InitialBoard = PlaceableGems(script.BoardState, TAG);
  battle->TutorialAIOverride = script.TutorialAIOverride;
  // A script without an arena leaves the arena of the new parameters and the player's selection
  // untouched. A named arena is written to both.
  if (!script.Arena.empty()) {
    battle->Arena = script.Arena;
    if (player) player->SetSelectedArena(script.Arena);
  }

  // The script must ask for the opening and this action must not have finished one before. The
  // manager's flag is set before the screen is shown, so it is already in place when the battle
  // opens.
  const bool playsFirstTimeAnimation = script.PlayFirstTimeAnimation && !hasPlayedFirstTimeAnimation;
  TutorialManager::instance()->ShouldPlayTutorialBattleAnimation = playsFirstTimeAnimation;
  const auto completeStep = [onStepCompleted, playsFirstTimeAnimation](GoToBattleTutorialAction* action) {
    // Marked as seen only when the opening reports its end, so a match left earlier does not count
    // as having shown it.
    if (playsFirstTimeAnimation) action->hasPlayedFirstTimeAnimation = true;
    TutorialManager::instance()->ShouldPlayTutorialBattleAnimation = false;
    action->StopAction();
    onStepCompleted();
  };
  // The routine ends right after this call. The step is completed later, when the battle screen
  // calls tutorialIntroComplete, which can only be set once the screen exists.
  UIManager::instance()->ShowScreen<BattleHud>(
      ScreenNames::Battle, {std::shared_ptr<BattleParameters>(battle)},
      WhileAlive(this, [showMinimap = script.ShowMinimap, completeStep](GoToBattleTutorialAction* action,
                                                                        BattleHud& hud) {
        action->battleHud = &hud;
        hud.ChangeMinimapContentsVisibility(showMinimap);
        hud.tutorialIntroComplete = WhileAlive(action, completeStep);
      }));
  co_return;
}

void GoToBattleTutorialAction::StopAction() {
  // Clears the callback on the screen as well as the handle, so a stopped step is not completed by
  // an opening that ends later.
  if (battleHud) battleHud->tutorialIntroComplete = nullptr;
  battleHud = nullptr;
}

Routine ContinueToBattleTutorialAction::ExecuteAction(std::string value, Callback onStepCompleted) {
  const std::optional<bool> playsIntro = ParseBool(value);
  // Without a readable true or false the step completes at once and the hook and the intro flag
  // stay untouched.
  if (!playsIntro) {
    LogStepError("ContinueToBattleTutorialAction", "\"" + value + "\" is neither true nor false");
    co_return onStepCompleted();
  }
  // Subscribed before ContinueToBattle is called below, so a match that starts during that call is
  // not missed. The intro flag is set before it for the same reason: the screen needs it by then.
  BattleManager::instance()->matchStartsTutorialHook.Subscribe(this, [this, onStepCompleted] {
    StopAction();
    onStepCompleted();
  });
  TutorialManager::instance()->ShouldPlayIntroAnimation = *playsIntro;
  battleHud = UIManager::instance()->GetScreen<BattleHud>(ScreenNames::Battle);
  if (battleHud) battleHud->ContinueToBattle();
}

void ContinueToBattleTutorialAction::StopAction() {
  if (BattleManager::exists()) BattleManager::instance()->matchStartsTutorialHook.Unsubscribe(this);
  // Puts the flag back to true, so a "false" given to one step does not carry over to later
  // matches.
  TutorialManager::instance()->ShouldPlayIntroAnimation = true;
}

Routine WinBattleTutorialAction::ExecuteAction(std::string, Callback onStepCompleted) {
  // The step ends in one of two ways: a win reports completion, and a loss restarts the sequence
  // without reporting it. The hook is removed before either, so one result is handled once.
  BattleManager::instance()->matchResultsTutorialHook.Subscribe(this, [this, onStepCompleted](bool won) {
    StopAction();
    if (won) return onStepCompleted();
    // The match is played again from the start of its sequence.
    TutorialManager::instance()->RestartSequence();
  });
  co_return;
}

void WinBattleTutorialAction::StopAction() {
  if (BattleManager::exists()) BattleManager::instance()->matchResultsTutorialHook.Unsubscribe(this);
}

Routine SetupGemQueueTutorialAction::ExecuteAction(std::string value, Callback onStepCompleted) {
  constexpr std::string_view TAG = "SetupGemQueueTutorialAction";
  const auto queue = ReadStepValue<tarvocore::GemQueueData>(value, TAG);
  // With an unreadable queue or no valid pairs the loop does not run, so a missing client or
  // referee is not reported either.
  for (const std::string& pair : queue ? DealablePairs(queue->Gems, TAG) : std::vector<std::string>()) {
    const PuzzleClient* client = Client(TAG);
    const auto& referee = NetworkManager::instance()->GameRoom;
    // Client has logged the reason already. The loop stops here, as below, because the remaining
    // pairs would fail in the same way and repeat the message.
    if (!client) break;
    if (!client->GetPuzzleController(queue->PlayerIndex) || !referee) {
      LogStepError(TAG, "Puzzle Controller is Null");
      break;
    }
    referee->EnqueueTutorialGems(pair);
  }
  co_return onStepCompleted();
}

Routine SetupBoardTutorialAction::ExecuteAction(std::string value, Callback onStepCompleted) {
  constexpr std::string_view TAG = "SetupBoardTutorialAction";
  std::vector<tarvocore::TutorialBoardEntry> entries;
  // The try covers both malformed JSON and JSON of the wrong shape. In either case `entries` stays
  // empty, the board is left alone and the step still completes.
  try {
    entries = PlaceableGems(FromJson<std::vector<tarvocore::TutorialBoardEntry>>(Json::Parse(value)), TAG);
  } catch (const JsonError& error) {
    LogStepError(TAG, std::string("Cannot Parse the value of the step: ") + error.what());
  }
  if (!entries.empty()) {
    const PuzzleClient* client = Client(TAG);
    PuzzleController* board = client ? client->GetPuzzleController(LOCAL_PLAYER) : nullptr;
    if (board) board->SetupBoardForTutorial(entries);
    // Logs only when the client is there but its board is not; a missing client was logged by
    // Client.
    if (client && !board) LogStepError(TAG, "Puzzle Controller is Null");
  }
  co_return onStepCompleted();
}

Routine PauseGameTutorialAction::ExecuteAction(std::string, Callback onStepCompleted) {
  // The step's value is not used: whether to pause or resume was fixed when the action was
  // constructed. Without a battle nothing is paused, but the step completes.
  if (PuzzleClient* client = Client("PauseGameTutorialAction")) client->PauseGame(pauseGame, false);
  co_return onStepCompleted();
}

Routine StopGemMovementTutorialAction::ExecuteAction(std::string value, Callback onStepCompleted) {
  constexpr std::string_view TAG = "StopGemMovementTutorialAction";
  const std::optional<int> side = ParseInt(value);
  // The client is looked up only for a readable side, so a bad value logs one error instead of
  // two.
  PuzzleClient* client = side ? Client(TAG) : nullptr;
  if (!side) LogStepError(TAG, value + " is not a valid player index");
  if (!client) co_return onStepCompleted();

  if (*side == COMPUTER_PLAYER) client->PauseTimer(allowGemMovement);
  // The board and the player controller are handled separately: if one is missing it is logged,
  // and the other still gets the new setting.
  if (PuzzleController* board = client->GetPuzzleController(*side)) {
    board->AllowGemMovement = allowGemMovement;
  } else {
    LogStepError(TAG, "Puzzle Controller is Null");
  }
  if (PlayerController* player = client->GetPlayerController(*side)) {
    player->SetAllowAIMovement(allowGemMovement);
  } else {
    LogStepError(TAG, "Player Controller is Null");
  }
  onStepCompleted();
}

Routine ChargeSuperTutorialAction::ExecuteAction(std::string, Callback onStepCompleted) {
  // Completes right after the call and does not wait for the super to be ready;
  // WaitForSkillReadyTutorialAction is the step that waits for that.
  BattleManager::instance()->TutorialChargeSuper(LOCAL_PLAYER);
  co_return onStepCompleted();
}

}  // namespace tarvo
