/*
 * Builds the two sides of a battle to suit the game mode, then ticks them each frame and, without
 * a remote server, fetches the in-process referee's messages. A side's position in ClientPlayers
 * is its player index, so the local player has to be added first. Pausing rests on shared flags:
 * isGameRunning gates the boards, while isPausedByPlayer and isTimerHeld together decide whether
 * the referee's clock runs.
 */
#include "game/battle/client/puzzle_client.h"

#include "core/rules/game_room.h"
#include "game/backend/game_data.h"
#include "game/backend/player/play_fab_user_data.h"
#include "game/battle/board/gem_manager.h"
#include "game/battle/board/player_controller.h"
#include "game/battle/character/character_anim_type.h"
#include "game/battle/director/battle_manager.h"
#include "game/battle/effects/vfx_manager.h"
#include "game/battle/hud/battle_hud.h"
#include "game/board/input/input_manager.h"
#include "game/board/link/network_manager.h"
#include "game/board/opponent/tunable_ai_handler.h"
#include "game/board/rules/classic_puzzle_controller.h"

namespace tarvo {
namespace {

using tarvocore::GameMode;

// The counter gems that a light attack stays below, and that a heavy one exceeds.
constexpr int LIGHT_DROP_LIMIT = 7;
constexpr int HEAVY_DROP_LIMIT = 12;

// Without user data the index is 0, and a negative result from the lookup is raised to 0 as well.
int LocalRankIndex() {
  const auto player = PlayFabUserData::instance();
  return player ? std::max(GameData::Ranks().GetRankIndex(player->CurrentRank), 0) : 0;
}

/// Whichever side they were written for, the referee deals scripted pairs to side 0.
void AddInitialGemsToPlayerController(const std::vector<std::string>& initialGems) {
  const auto room = NetworkManager::instance()->GameRoom;
  if (!room) return;
  for (const std::string& pair : initialGems) {
    room->EnqueueTutorialGems(pair);
  }
}

void AddInitialGemsToBoard(const std::vector<std::vector<int>>& initialBoard, PuzzleController& board) {
  if (!initialBoard.empty()) board.SetupBoardForTutorial(initialBoard);
}

// Both parameters are taken by value, so they live in the coroutine and the action outlasts the
// caller that scheduled it.
Routine RunAfter(std::function<void()> action, float delay) {
  co_await Seconds(delay);
  action();
}

}  // namespace

void PuzzleClient::Init(std::shared_ptr<const BattleParameters> parameters) {
  // Stored before any side is built, because AddSidesAgainstComputer and AddNewAIClient read the
  // parameters from the member.
  BattleParams = std::move(parameters);
  const BattleParameters& battle = *BattleParams;
  const auto input = InputManager::instance();
  switch (GameData::Mode().CurrentGameMode) {
    case GameMode::PVPOnline:
    case GameMode::PVPOnlineFriends:
      AddNewPlayerClient(input->KeySetA, battle.Player1InitialQueue, battle.Player1InitialBoard);
      AddBoardClient(battle.Player2InitialQueue);
      break;
    case GameMode::PVPLocal:
      AddNewPlayerClient(input->KeySetA, battle.Player1InitialQueue, battle.Player1InitialBoard);
      AddNewPlayerClient(input->KeySetB, battle.Player2InitialQueue, battle.Player2InitialBoard);
      break;
    // The developer screen's quick battle is one player against the computer, like the tutorial's.
    case GameMode::DebugSingle:
    case GameMode::TutorialMatch:
    case GameMode::PVEWorldTour:
      AddSidesAgainstComputer();
      break;
    default:
      return;
  }

  // Runs once both sides exist, since GetPlayerController would return null for a side not yet
  // added. Modes that fall to the default have returned already, with no sides at all.
  for (const int side : {0, 1}) {
    GetPlayerController(side)->SetupPlayers(battle.LoadoutOf(side));
    const auto& initialBoard = side == 0 ? battle.Player1InitialBoard : battle.Player2InitialBoard;
    if (!initialBoard.empty() && GetPuzzleController(side)) GetPuzzleController(side)->ProcessModifiedBoard();
  }
}

void PuzzleClient::AddSidesAgainstComputer() {
  const BattleParameters& battle = *BattleParams;
  // The referee comes first: the sides' scripted pairs go into its queue.
  NetworkManager::instance()->NewGameMode(battle.Player1Loadout, battle.Player2Loadout, LocalRankIndex());
  AddNewPlayerClient(InputManager::instance()->KeySetA, battle.Player1InitialQueue,
                     battle.Player1InitialBoard);

  // The override counts in the tutorial alone; in the other modes the opponent character's own AI
  // id is used even if an override is set.
  const bool isOverridden =
      GameData::Mode().CurrentGameMode == GameMode::TutorialMatch && !battle.TutorialAIOverride.empty();
  const auto* opponent = GameData::CharacterDB().GetCharacter(battle.Player2Loadout.MainCharacterID);
  AddNewAIClient(isOverridden ? battle.TutorialAIOverride : opponent->AI_ID);
}

PuzzleClient::ControllerPair& PuzzleClient::AddSide(bool isSimulated,
                                                    const std::vector<std::string>& initialGems) {
  // The index is the number of sides so far, so it must be read before the new pair is appended.
  const int playerID = static_cast<int>(ClientPlayers.size());
  auto& player = GetNode().Add<PlayerController>();
  std::shared_ptr<PuzzleController> board;
  if (isSimulated) board = std::make_shared<ClassicPuzzleController>(playerID, player, GameData::Gameplay());
  player.Init(playerID, board, *this);
  AddInitialGemsToPlayerController(initialGems);
  // The returned reference points into the vector, and a later AddSide may move the elements. The
  // callers finish with it before another side is added.
  return ClientPlayers.emplace_back(ControllerPair{player, board});
}

void PuzzleClient::AddNewPlayerClient(InputKeyCodes& keyMap, const std::vector<std::string>& initialGems,
                                      const std::vector<std::vector<int>>& initialBoardState) {
  const ControllerPair& side = AddSide(/*isSimulated=*/true, initialGems);
  side.playerCon->EnableInputControl(&keyMap);
  AddInitialGemsToBoard(initialBoardState, *side.puzzleCon);
}

void PuzzleClient::AddBoardClient(const std::vector<std::string>& initialGems) {
  AddSide(/*isSimulated=*/false, initialGems);
}

void PuzzleClient::AddNewAIClient(const std::string& aiID) {
  const ControllerPair& side = AddSide(/*isSimulated=*/true, BattleParams->Player2InitialQueue);
  // Kept in a member because the world tour's game-over report sends it too.
  AIDifficulty = BattleParams->Player2Loadout.Difficulty;
  side.playerCon->EnableAIControl(std::make_unique<TunableAIHandler>(
      *side.playerCon, *side.puzzleCon, GameData::CharacterDB().GetAIParameters(aiID), AIDifficulty,
      Engine::Random()));
}

PlayerController* PuzzleClient::GetPlayerController(int playerIndex) const {
  const bool exists = playerIndex >= 0 && playerIndex < std::ssize(ClientPlayers);
  return exists ? ClientPlayers[playerIndex].playerCon.Get() : nullptr;
}

// Going through GetPlayerController gives the same range check, so an index of -1 or 2 yields null
// here as well.
PuzzleController* PuzzleClient::GetPuzzleController(int playerIndex) const {
  return GetPlayerController(playerIndex) ? ClientPlayers[playerIndex].puzzleCon.get() : nullptr;
}

GemManager* PuzzleClient::GetGemManager(int playerIndex) const {
  const PlayerController* player = GetPlayerController(playerIndex);
  return player ? player->GemMan.Get() : nullptr;
}

void PuzzleClient::SetNewGems(const std::string& nextGems, int player) {
  if (player == 0) TarvoEvent::instance()->TrackGemRequestReceived();
  // A remote opponent has no board here, so its pairs are dropped; its board is redrawn from the
  // board state messages instead.
  PuzzleController* board = GetPuzzleController(player);
  if (!board) return;
  GetPlayerController(player)->SetNewGems(nextGems);
  board->SpawnActiveGem();
  GetGemManager(player)->CreateNewClientGemPairs();
}

void PuzzleClient::SetInitialGems() {
  // Taking the pair out of the member makes a second call harmless: it finds an empty string and
  // returns.
  const std::string pair = std::exchange(heldGemPair, "");
  if (pair.empty()) return;
  SetNewGems(pair, 0);
  SetNewGems(pair, 1);
}

// If the player pressed pause during a super, the super's PauseGame(false) is turned into a pause:
// isPauseAsked is cleared, isPausedByPlayer is set, the game stays stopped and the result is
// false. Any other call clears isPausedByPlayer.
bool PuzzleClient::PauseGame(bool isPaused, bool ignoreVFX) {
  // A pause that the player asked for while the match was held begins as the hold ends.
  const bool pausesForPlayer = !isPaused && std::exchange(isPauseAsked, false);
  if (pausesForPlayer) isPaused = true;
  // Latches at the first call that lets the game run; until then TogglePause ignores the key.
  hasStarted = hasStarted || !isPaused;
  isGameRunning = !isPaused;
  if (std::exchange(isPausedByPlayer, pausesForPlayer) != pausesForPlayer) UpdateMatchClock();
  ShowPlayerPause();
  // Despite its name, `ignoreVFX` leaves out the HUD as well as the effects.
  if (!ignoreVFX) {
    const auto battle = BattleManager::instance();
    battle->VFXManager->PauseVFX(isPaused);
    if (battle->Hud) battle->Hud->PauseHud(isPaused);
  }
  return isGameRunning;
}

void PuzzleClient::TogglePause() {
  if (BattleManager::instance()->IsGameOver() || !hasStarted) return;
  // Only the player's own pause is the player's to lift; during another hold, such as a super's, it waits.
  if (!isGameRunning && !isPausedByPlayer) {
    // A second press during the same hold withdraws the request.
    isPauseAsked = !isPauseAsked;
    ShowPlayerPause();
    return;
  }
  // Flips the state: while the game runs, PauseGame(true) returns false and the pause becomes the
  // player's. PauseGame has cleared that flag itself, so the clock and the notice must be brought
  // up to date again after this line.
  isPausedByPlayer = !PauseGame(isGameRunning, false);
  UpdateMatchClock();
  ShowPlayerPause();
}

void PuzzleClient::ShowPlayerPause() const {
  // A pause that is only asked for shows the notice too, so the player sees that the key was
  // taken.
  if (const auto& hud = BattleManager::instance()->Hud)
    hud->ShowPlayerPause((isPausedByPlayer || isPauseAsked) && !BattleManager::instance()->IsGameOver());
}

void PuzzleClient::PauseTimer(bool allowGemMovement) {
  isTimerHeld = !allowGemMovement;
  UpdateMatchClock();
}

// Pairs speed up and attacks grow with the clock, so a break must not count as play.
void PuzzleClient::UpdateMatchClock() const {
  const auto room = NetworkManager::instance()->GameRoom;
  // The argument is true when the clock may run. Either hold stops it, so lifting the player's
  // pause does not start a clock that the tutorial holds.
  if (room) room->PauseTimer(!isTimerHeld && !isPausedByPlayer);
}

void PuzzleClient::TriggerDelayedAction(std::function<void()> action, float delay) {
  StartRoutine(RunAfter(std::move(action), delay));
}

// The side that did not receive the garbage plays the attack. Counts of 1 to 6 give Attack_1, 7 to
// 12 Attack_2, and 13 or more Attack_3.
void PuzzleClient::TriggerGarbageDropAnimation(int garbageCount, bool droppedOnClient) {
  using enum CharacterAnimType;
  if (garbageCount <= 0) return;
  const auto attack = garbageCount > HEAVY_DROP_LIMIT   ? Attack_3
                      : garbageCount < LIGHT_DROP_LIMIT ? Attack_1
                                                        : Attack_2;
  BattleManager::instance()->PlayCharacterAnimation(!droppedOnClient, attack);
}

void PuzzleClient::Update() {
  const auto battle = BattleManager::instance();
  const PuzzleController* localBoard = GetPuzzleController(0);
  // Waiting for the active gem phase lets the local board finish what it is resolving before the
  // game stops.
  if (battle->IsGameOver() && localBoard && localBoard->IsActiveGemPhase()) {
    isGameRunning = false;
    NetworkManager::instance()->Cleanup();
  }
  if (battle->IsAnimationGameOver()) battle->TriggerGameOver();
  // The sides are ticked during a pause too, and are told by the argument whether the game runs.
  for (const ControllerPair& side : ClientPlayers)
    side.playerCon->UpdateController(isGameRunning);
  if (!GameData::Mode().UsesRemoteServer()) PollReferee();
}

// Takes at most one message per side in a frame, after the sides were ticked, so its effects on
// the boards show in the next tick.
void PuzzleClient::PollReferee() {
  const auto room = NetworkManager::instance()->GameRoom;
  if (!room) return;
  for (const int side : {0, 1}) {
    const auto message = room->PushMessageToPlayer(side);
    if (!message) continue;
    // Read before the message is handled, since handling moves the read position. After a game
    // over, the other side is not polled in this call.
    const bool isGameOver = message->PopMessageCode() == tarvocore::MessageCode::GameOverResponse;
    OnMessageReceived(*message);
    if (isGameOver) return;
  }
}

}  // namespace tarvo
