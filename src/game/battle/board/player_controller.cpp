/*
 * Runs one side's frame and passes messages between the board's rules, the view, the HUD and the
 * network. Init has to come first, since it stores the board and creates the view that later calls
 * use. In a running frame control goes from input to the AI, then to the rules and last to the
 * view, so the view shows what the rules have just decided. A side without a board skips all of
 * that and changes its view only through snapshots. Many forwarding calls do nothing while their
 * view or HUD is absent.
 */
#include "game/battle/board/player_controller.h"

#include "game/backend/analytics/tarvo_event.h"
#include "game/backend/game_data.h"
#include "game/backend/player/game_options.h"
#include "game/battle/board/gem_manager.h"
#include "game/battle/character/character_anim_type.h"
#include "game/battle/character/character_loader.h"
#include "game/battle/client/puzzle_client.h"
#include "game/battle/definitions/puzzle_definition.h"
#include "game/battle/director/battle_manager.h"
#include "game/battle/director/battle_vfx_data.h"
#include "game/battle/effects/vfx_manager.h"
#include "game/battle/hud/battle_hud.h"
#include "game/battle/hud/client_board_reference.h"
#include "game/board/input/battle_touch_input_component.h"
#include "game/board/link/network_manager.h"
#include "game/board/rules/board_messages.h"
#include "game/shell/guidance/tutorial_state.h"

namespace tarvo {
namespace {

const RegisterComponent<PlayerController> REGISTRATION("PlayerController");

constexpr int MAIN_CHARACTER_SKILL_COUNT = 3;

Handle<BattleHud> Hud() {
  return BattleManager::instance()->Hud;
}

// The switch has no default, so a compiler can warn when a new cue is not handled. PowerGemCreated
// leaves through the shared return at the end, which also gives every path a result.
const std::string& PathOf(BoardCue cue) {
  const auto& sounds = PuzzleDefinition::Instance()->puzzleAudio;
  switch (cue) {
    case BoardCue::RotateGemClockwise:
      return sounds.RotateGemClockwise;
    case BoardCue::RotateGemCounterClockwise:
      return sounds.RotateGemCounterClockwise;
    case BoardCue::GemChangeLane:
      return sounds.GemChangeLane;
    case BoardCue::GemFall:
      return sounds.GemFall;
    case BoardCue::GemTouchDown:
      return sounds.GemTouchDown;
    case BoardCue::GarbageGemDrop:
      return sounds.GarbageGemDrop;
    case BoardCue::GarbageGemTouchDown:
      return sounds.GarbageGemTouchDown;
    case BoardCue::PowerGemCreated:
      break;
  }
  return sounds.PowerGemCreated;
}

// An effect that is not set is skipped, so callers can pass optional effects unchecked.
void ShowOnCharacter(Node* effect, int playerID, Vec3 position, Vec3 rotation, const std::string& joint) {
  if (!effect) return;
  BattleManager::instance()->VFXManager->CreateCharacterVFX(*effect, playerID, position, rotation, joint);
}

}  // namespace

void PlayerController::Init(int playerID, std::shared_ptr<PuzzleController> puzzleController,
                            PuzzleClient& client) {
  PlayerID = playerID;
  puzClient = &client;
  MyPuzzleController = std::move(puzzleController);
  ClientBoardReference* container = Hud()->GetBoardContainer(playerID);
  if (!container) throw std::logic_error(fmt::format("The HUD has no board for side {}", playerID));
  // The view is added to the HUD's own node for this side, not to the node of this component.
  GemMan = &container->GetNode().Add<GemManager>();
  GemMan->Init(playerID, MyPuzzleController, *container);
}

// Until the game data is loaded only the loadout is kept, and the skills stay as they were. It has
// to be called again after loading to fill in the skills and icons.
void PlayerController::SetupPlayers(const tarvocore::PlayerLoadout& playerLoadout) {
  MainLoadout = playerLoadout;
  if (!GameData::IsLoaded()) return;
  skills = PlayerSkills(MainLoadout, GameData::CharacterDB());
  if (!ChosenCharacter()) return;
  for (int slot = 0; slot < MAIN_CHARACTER_SKILL_COUNT; ++slot) {
    const auto keep = [this, slot](std::shared_ptr<Sprite> icon) { SkillIcons[slot] = std::move(icon); };
    // The icon arrives through a callback that writes into this component, hence the WhileAlive
    // guard around it.
    CharacterLoader::LoadSkillIcon(ChosenCharacter()->ID, slot, WhileAlive(this, keep));
  }
}

void PlayerController::EnableInputControl(InputKeyCodes* keyMap) {
  // The handler gets a reference to the board, so Init must have supplied one before a key map is
  // given. A null key map leaves an existing handler in place.
  if (keyMap) InputHandler = std::make_unique<GameInputHandler>(*this, *MyPuzzleController, *keyMap);
}

void PlayerController::EnableAIControl(std::unique_ptr<BaseAIHandler> aiInputHandler) {
  AIHandler = std::move(aiInputHandler);
}

void PlayerController::SetAllowAIMovement(bool allowAIMovement) {
  // Has no effect before EnableAIControl, and the setting is not remembered for a handler that
  // comes later.
  if (AIHandler) AIHandler->AllowAIMovement = allowAIMovement;
}

void PlayerController::SetNewGems(std::string_view nextGems) {
  // Parsing and the count check come before the board is touched, so a bad list cannot leave half
  // a pair behind. Gems after the second are ignored.
  const auto gems = ParseStringToGemList(nextGems);
  if (gems.size() < 2) throw std::invalid_argument("a pair needs two gems");
  if (MyPuzzleController) MyPuzzleController->SpawnNewBlockPair(gems[0], gems[1]);
}

void PlayerController::ProcessBoardInfo(tarvocore::Packet& packet) {
  const GemGrid board = BoardState::PacketToBoard(packet);
  // Abilities are attached before the view gets the board, so that it receives power gems that
  // already have them.
  ProcessPowerGems(board);
  GemMan->UpdateStaticGems(board);
}

void PlayerController::ProcessPowerGems(const GemGrid& board) const {
  for (const Cell cell : ALL_CELLS) {
    const Gem* gem = GemAt(board, cell);
    // The walk goes by cell, so a power gem that several cells refer to is handed over once for
    // each of them.
    if (gem && gem->PowerGemRef()) AddAbilitiesToPowerGem(*gem->PowerGemRef());
  }
}

// While the match is not running, only input is read; the AI, the rules and the view stand still.
// The check for a board up front is what lets the input and AI steps use it without checking
// again.
void PlayerController::UpdateController(bool isRunning) {
  if (!hasController()) return;
  UpdateGameInputs();
  UpdateBoardInputs();
  if (!isRunning) return;
  UpdateAI(Time::DeltaTime());
  UpdateEngine(Time::DeltaTime());
  UpdateClient();
}

void PlayerController::UpdateGameInputs() {
  // Unlike the board's inputs, these are handled even when the board accepts none.
  if (InputHandler) InputHandler->ProcessInputsToGame();
}

void PlayerController::UpdateBoardInputs() {
  // AcceptsInput is asked after the game inputs have been handled, so a change they make to the
  // board's state already counts in this frame.
  if (InputHandler && MyPuzzleController->AcceptsInput()) InputHandler->ProcessInputsToBoard();
}

void PlayerController::UpdateAI(float deltaTime) {
  if (AIHandler && MyPuzzleController->AcceptsInput()) AIHandler->AdvanceFrame(deltaTime);
}

void PlayerController::UpdateEngine(float deltaTime) {
  if (MyPuzzleController) MyPuzzleController->AdvanceFrame(deltaTime);
}

void PlayerController::UpdateClient() {
  if (GemMan) GemMan->FollowBoard();
}

void PlayerController::ClearOverstackedBoard() {
  if (MyPuzzleController) MyPuzzleController->ClearOverstackedBoard();
}

// Shows one effect at once and queues the hit animation and the flash, each with its own delay
// from now. Neither delay waits for the other, so the data alone decides which comes first.
void PlayerController::TriggerOverstackAnimation() {
  const BattleVFXData& data = BattleManager::instance()->VFXData();
  // The delayed actions capture copies of the side and the flash instead of this component, so
  // they do not depend on it when they run.
  const int side = PlayerID;
  ShowOnCharacter(data.OverstackAnimVFX, side, data.OverstackAnimFXPosOffset, data.OverstackAnimFXAngOffset,
                  "vfx_root");
  puzClient->TriggerDelayedAction(
      [side] {
        BattleManager::instance()->PlayCharacterAnimation(side == 0, CharacterAnimType::Get_Hit_2_In);
      },
      data.OverstackAnimDelay);
  puzClient->TriggerDelayedAction(
      [side, flash = data.OverstackAnimFlashVFX] { ShowOnCharacter(flash, side, Vec3(0), Vec3(0), "hips"); },
      data.OverstackFlashFXDelay);
}

void PlayerController::UpdateSuperCharge(float newChargePercent) {
  // Stored even without a HUD, because IsSuperAvailable reads it: 0.99 is not enough for a super,
  // 1 is.
  SuperChargePercentage = newChargePercent;
  if (const auto hud = Hud()) hud->UpdateSuper(PlayerID, newChargePercent, false);
}

bool PlayerController::IsGameRunning() const {
  // Before Init there is no client, and the game counts as not running.
  return puzClient && puzClient->isGameRunning;
}

void PlayerController::Send(tarvocore::PacketPtr message) {
  NetworkManager::instance()->Send(std::move(message), PlayerID);
}

void PlayerController::UseSuper() {
  BattleManager::instance()->TryUseSkill(tarvocore::SkillID::SkillSuper, PlayerID);
}

void PlayerController::PlayGemAudio(BoardCue cue) {
  if (GemMan) GemMan->PlayGemAudio(PathOf(cue));
}

void PlayerController::SetOverstackState(bool isOverstacked) {
  if (GemMan) GemMan->SetOverstackState(isOverstacked);
}

void PlayerController::UpdateStaticGems(const GemGrid& grid) {
  if (GemMan) GemMan->UpdateStaticGems(grid);
}

void PlayerController::ShowTechBonusMessage() {
  if (const auto hud = Hud()) hud->ShowTechBonusMessage();
}

void PlayerController::ShowCrashChainMessage(int chainCount) {
  if (const auto hud = Hud()) hud->ShowCrashChainMessage(chainCount);
}

void PlayerController::TrackGemRequestSent() {
  TarvoEvent::instance()->TrackGemRequestSent();
}

bool PlayerController::ContinuousDropMode() const {
  return GameOptions::instance()->ContinuousDropMode();
}

float PlayerController::InputSnapPadding() const {
  return GameOptions::instance()->InputSnapPadding();
}

bool PlayerController::IsMainTutorialComplete() const {
  const auto tutorial = TutorialState::instance();
  // Without a tutorial state the tutorial counts as complete, so nothing is held back for it.
  return !tutorial || tutorial->HasCompletedMainTutorial();
}

tarvocore::GameRoom* PlayerController::TutorialReferee() const {
  const auto tutorial = TutorialState::instance();
  // The room is handed out only while a tutorial runs. Callers have to expect null, in a tutorial
  // too if this device has no room.
  return tutorial && tutorial->IsRunningTutorial() ? NetworkManager::instance()->GameRoom.get() : nullptr;
}

void PlayerController::TogglePause() {
  puzClient->TogglePause();
}

void PlayerController::ShowSwipeOffset(float columns) {
  if (GemMan) GemMan->DeltaX = columns;
}

const TutorialVetoes* PlayerController::TouchVetoes() const {
  const auto hud = Hud();
  // Only side 0 can have touch input. The result points into the touch component, so it must not
  // be kept longer than that component exists.
  const bool hasTouch = PlayerID == 0 && hud && hud->battleTouchComponent;
  return hasTouch ? &hud->battleTouchComponent->CheckIfTutorialBlocks : nullptr;
}

}  // namespace tarvo
