/*
 * Carries the director through one match, from stored parameters to tear-down.
 * SetupBattleParameters has to come first, because InitializeClient builds the puzzle client from
 * what it stored, and StartBattle then uses that client without checking for it. Requests go out
 * through SendForEachClient, while a client that throws during set-up ends in FailSetup. Cleanup
 * undoes it all and can be called at any stage, since it tests for the parts that may not exist
 * yet.
 */
#include "game/battle/director/battle_manager.h"

#include "base/log.h"
#include "engine/assets/resources.h"
#include "engine/render/camera.h"
#include "game/backend/analytics/tarvo_event.h"
#include "game/backend/game_data.h"
#include "game/backend/player/play_fab_user_data.h"
#include "game/battle/cinematics/super_bkgd_manager.h"
#include "game/battle/client/puzzle_client.h"
#include "game/battle/director/battle_logger.h"
#include "game/battle/director/battle_vfx_data.h"
#include "game/battle/effects/vfx_manager.h"
#include "game/battle/hud/battle_hud.h"
#include "game/board/link/network_manager.h"
#include "game/shell/app_state.h"
#include "game/shell/network/connectivity_manager.h"
#include "game/shell/screens/ui_manager.h"
#include "game/shell/utils/coroutine_runner.h"
#include "game/shell/utils/time_scaler.h"

namespace tarvo {
namespace {

struct Listeners {
  Event<bool> onVictoryShown;
  Event<> onDamageRecordStored;
};

using tarvocore::GameMode;
using tarvocore::MessageCode;
using tarvocore::Packet;

const RegisterComponent<BattleManager> REGISTRATION("BattleManager");

// Only the side effect matters: initialising this constant installs the predicate before the
// program's main code asks for it. The predicate tests exists() first, so that it answers false
// without needing a director.
[[maybe_unused]] const bool RESTS_THE_PROBES = [] {
  ConnectivityManager::IsPlayingMatch = [] {
    return BattleManager::exists() && BattleManager::instance()->HasBattleClient();
  };
  return true;
}();

// The handle is taken by value, so the coroutine keeps its own copy while Cleanup empties the
// director's Hud. An empty handle ends the first half of the wait, and then only a loading screen
// holds the message back.
Routine ApologiseAfter(Handle<BattleHud> hud) {
  const auto ui = UIManager::instance();
  co_await While([&] { return (hud && hud->GetNode().IsActiveSelf()) || ui->IsScreenLoading(); });
  ui->ShowMessagePopup(UIManager::TranslateTerm("IDS_TARVO_BATTLE_SETUP_FAILED_HEADER"),
                       UIManager::TranslateTerm("IDS_TARVO_BATTLE_SETUP_FAILED_DESC"),
                       UIManager::TranslateTerm("IDS_TARVO_D01_UI_SYSTEMS_BTN_OK"));
}

}  // namespace

Event<bool>& BattleManager::OnVictoryShown() {
  return Engine::Service<Listeners>().onVictoryShown;
}

Event<>& BattleManager::OnDamageRecordStored() {
  return Engine::Service<Listeners>().onDamageRecordStored;
}

void BattleManager::OnCreate() {
  LazySingleton::OnCreate();
  VFXManager = GetNode().GetOrAdd<tarvo::VFXManager>();
  Engine::On(Phase::Render).Subscribe(this, &BattleManager::RenderArena);
  if (const auto player = PlayFabUserData::instance()) {
    player->onBattleResults.Subscribe(this, &BattleManager::SetBattleResults);
    player->onBattleReward.Subscribe(this, &BattleManager::SetBattleReward);
  }
}

const BattleVFXData& BattleManager::VFXData() {
  if (!vfxData) vfxData = Resources::Require<BattleVFXData>("VFX/BattleVFXData");
  return *vfxData;
}

bool BattleManager::HasBattleClient() const {
  return myPuzzleClient != nullptr;
}

PuzzleClient* BattleManager::GetPuzzleClient() const {
  return myPuzzleClient;
}

void BattleManager::SetupBattleParameters(std::shared_ptr<const BattleParameters> parameters) {
  battleParameters = std::move(parameters);
  HasSetupFailed = false;
  ResetBattle();
}

// Leaves HasSetupFailed alone, which SetupBattleParameters clears, and the stored results and
// reward, which SetupArena clears.
void BattleManager::ResetBattle() {
  BattleOutcome = tarvocore::GameOutcome::None;
  IsBattleReady = false;
  IsCharactersLoaded = false;
  gameOverTriggered = false;
  debugGameOverInfoSent = false;
  animationOverWaitTime = 0;
}

// The client is stored before Init runs, so after a failure HasBattleClient still answers true
// until Cleanup destroys the node.
void BattleManager::InitializeClient() {
  myPuzzleClient = Node::Create("PuzzleClient").Add<PuzzleClient>();
  try {
    myPuzzleClient->Init(battleParameters);
  } catch (const std::exception& error) {  // Bad messages, or title data that lacks what a loadout asks for.
    FailSetup(error.what());
  }
}

// The message runs on CoroutineRunner and not as a routine of the director, because
// StopAllRoutines in Cleanup would end it before the next screen appears.
void BattleManager::FailSetup(std::string_view reason) {
  Log::Error("The battle cannot be played: {}", reason);
  HasSetupFailed = true;
  // The battle screen takes every other screen with it when it goes, so the message waits for the next one.
  CoroutineRunner::RunCoroutine(ApologiseAfter(Hud));
}

void BattleManager::SendVsAnimationStartRequest() {
  SendForEachClient(*Packet::Create(MessageCode::VsAnimationStartRequest));
}

void BattleManager::SendReadyRequest() {
  TarvoEvent::instance()->LogGameStarted();
  const GameMode mode = GameData::Mode().CurrentGameMode;
  const bool singlePlayer = mode == GameMode::DebugSingle || mode == GameMode::TutorialMatch;
  SendForEachClient(*Packet::Create(MessageCode::BattleStartRequest, singlePlayer));
}

// Each send gets its own copy of the packet. A mode that requires two clients sends a ready
// request twice, to 0 and to 1; the others send it once, to 0.
void BattleManager::SendForEachClient(const Packet& message) {
  NetworkManager::instance()->Send(message.Copy(), 0);
  if (GameData::Mode().RequiresTwoClients()) NetworkManager::instance()->Send(message.Copy(), 1);
}

// The gems are set before the pause call, and the tutorial hook fires last, so its listeners find
// the board filled.
void BattleManager::StartBattle() {
  if (const auto game = AppState::instance()) game->MatchmakeState = AppState::MatchmakingState::PlayingGame;
  myPuzzleClient->SetInitialGems();
  myPuzzleClient->PauseGame(false, false);
  matchStartsTutorialHook();
}

void BattleManager::Cleanup() {
  ++cleanupCount;
  StopAllRoutines();
  if (BattleLogger::exists()) BattleLogger::instance()->FinishLogging();
  CleanAttackAnimationQueues();
  CleanupAllCinematicElements();
  // Comes before DestroyCharacters, so that a light hung below a character is back under its own
  // parent when that character goes.
  ResetCharacterDirectionalLight();
  // A battle that is left in the middle of a super still has its arena hidden and its effects paused.
  if (currentSuperBackgroundData) DisableSuperBackground(*currentSuperBackgroundData);
  VFXManager->PauseVFX(false);

  if (myPuzzleClient) {
    NetworkManager::instance()->Cleanup();
    myPuzzleClient->SetEnabled(false);
    // The member is emptied before the node is destroyed, so HasBattleClient already answers false
    // during the destruction.
    std::exchange(myPuzzleClient, nullptr)->GetNode().Destroy();
  }
  // Must precede StopArenaRendering, which empties the handle that leads to this node.
  if (arenaCamera) arenaCamera->GetNode().Destroy();
  StopArenaRendering();
  if (SuperBackground) std::exchange(SuperBackground, nullptr)->GetNode().Destroy();
  DestroyCharacters();
  Hud = nullptr;
  TimeScaler::Reset();
}

}  // namespace tarvo
