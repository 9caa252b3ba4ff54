/*
 * Takes a decided battle to its result screen. TriggerGameOver stops effects and queued attacks,
 * then PlayEnding runs the knock-out screen, the victory animation, the wait for the result and
 * the result screen in that order. IsAnimationGameOver tells whether the stage has caught up with
 * the outcome, and CheckClientHealthDepletion reports a downed character from this client. With a
 * remote server the wait for a result is bounded, so the result screen can open with empty data.
 */
#include "engine/anim/animator.h"
#include "game/backend/game_data.h"
#include "game/backend/player/play_fab_user_data.h"
#include "game/battle/character/battle_character_controller.h"
#include "game/battle/character/character_state_effects_controller.h"
#include "game/battle/client/puzzle_client.h"
#include "game/battle/director/battle_manager.h"
#include "game/battle/hud/battle_hud.h"
#include "game/battle/results/match_result_screen.h"
#include "game/board/link/network_manager.h"
#include "game/shell/app_state.h"
#include "game/shell/guidance/tutorial_state.h"
#include "game/shell/screens/ui_manager.h"
#include "game/shell/utils/console_log.h"

namespace tarvo {
namespace {

using tarvocore::GameMode;

constexpr std::string_view LOG_TAG = "BattleManager";
/// How long a battle server that is still connected gets to send the match's rewards.
constexpr double RESULT_TIMEOUT_SECONDS = 15;

bool IsDown(const BattleCharacterController* character) {
  return character->Health() <= 0;
}

bool IsIdle(const BattleCharacterController* character) {
  return character->CurrentAnimationState == CharacterAnimType::Idle;
}

}  // namespace

// True as soon as a main character is down. If none is, time decides: the fighters must be idle
// and the summed wait must have reached the limit. Each call adds one frame's time, so the sum is
// right only if this is called once a frame.
bool BattleManager::IsAnimationGameOver() {
  if (!IsGameOver()) return false;
  const auto fighters = MainCharacters();
  if (std::ranges::any_of(fighters, IsDown)) return true;

  animationOverWaitTime += Time::DeltaTime();
  // Time spent in other animations has been counted too, so once the limit has passed the first
  // moment with all fighters idle ends the wait.
  if (!std::ranges::all_of(fighters, IsIdle)) return false;
  if (animationOverWaitTime < tarvocore::Constants::DEBUG_GAMEOVER_WAITTIME_MAX) return false;
  // The flag lets the report go out once, although later calls can reach this line again.
  if (!std::exchange(debugGameOverInfoSent, true)) ReportGameOverTimeOut();
  return true;
}

void BattleManager::ReportGameOverTimeOut() {
  const std::string health =
      fmt::format("  P1HPA: {:.7g}  P1HPB: {:.7g}  P2HPA: {:.7g}  P2HPB: {:.7g}",
                  Hud->GetVisualHealthPercent(0, true), Hud->GetVisualHealthPercent(0, false),
                  Hud->GetVisualHealthPercent(1, true), Hud->GetVisualHealthPercent(1, false));
  PlayFabUserData::WriteUserData("DebugGameOverTimeOut", health, tarvocore::UserDataPermission::Public);
}

void BattleManager::TriggerGameOver() {
  // While the flag is set, further calls return at once, so the ending is not started twice.
  if (std::exchange(gameOverTriggered, true)) return;
  CleanEffects();
  // Emptied before the ending starts, so an animation that finishes during the knock-out finds
  // none of the old moves to follow it.
  CleanAttackAnimationQueues();
  // The referee books nothing after the outcome, so neither does the stage.
  for (const auto& group : {MainCharacters(), SupportCharacters()}) {
    for (auto* character : group)
      character->CancelPendingChanges();
  }
  // What the tips said of playing the bout is moot once it is over; one held back by a close-up stays unsaid.
  UIManager::instance()->HideTooltip("");
  StartRoutine(PlayEnding());
}

void BattleManager::CleanEffects() {
  for (const auto* character : MainCharacters()) {
    if (character->StateEffectsController) character->StateEffectsController->StopAllEffects();
  }
}

Routine BattleManager::PlayEnding() {
  // An outcome other than Player1Win makes player 1 the loser.
  const bool player1Won = BattleOutcome == tarvocore::GameOutcome::Player1Win;
  const Handle<BattleCharacterController> loser = GetBattleController(player1Won ? 1 : 0);

  const Answer<> knockOutShown;
  Hud->ShowKnockOutScreen(knockOutShown);
  co_await knockOutShown;
  // Lets the hit animation play out before the loser vanishes. With a VictoryAnimationDelay of 0.5
  // the wait lasts until NormalizedTime reaches 1.5, or ends earlier if another animation takes
  // over.
  co_await While([&] {
    return loser->GetCurrentAnimationType() == CharacterAnimType::Get_Hit_2_In &&
           loser->StateMachine->CurrentState().NormalizedTime < VictoryAnimationDelay + 1;
  });
  loser->SetVisibility(false);
  ShowVictory(player1Won);

  co_await AwaitBattleResult();
  if (GameData::Mode().UsesRemoteServer()) UpdateStatistics();
  ShowMatchResultScreen();
  // Comes last, because the steps above still use the battle's client, HUD and characters.
  ClearSceneReferences();
}

void BattleManager::ShowVictory(bool player1Won) {
  Hud->DisableRankIcon();
  PlayCharacterAnimation(player1Won, CharacterAnimType::Victory);
  OnVictoryShown().Raise(player1Won);
  SetSupportCharactersVisibility(false);
}

void BattleManager::SetSupportCharactersVisibility(bool state) {
  for (auto* support : SupportCharacters())
    support->SetVisibility(state);
}

/// Ends also when no result can come any more; the result screen then gets an empty one.
Routine BattleManager::AwaitBattleResult() {
  // Without a remote server there is no time limit: the wait lasts while the player data says a
  // result is pending, and ends at once if there is no player data.
  if (!GameData::Mode().UsesRemoteServer()) {
    const auto player = PlayFabUserData::instance();
    co_await While([&] { return player && player->WaitingForBattleResult; });
    co_return;
  }
  const auto network = NetworkManager::instance();
  // Unscaled time keeps a slowed or paused game clock from stretching the limit.
  const double deadline = Time::UnscaledElapsed() + RESULT_TIMEOUT_SECONDS;
  co_await Until(
      [&] { return battleResultData || !network->IsConnected() || Time::UnscaledElapsed() > deadline; });
  if (!battleResultData) LeaveBattleServer();
}

void BattleManager::LeaveBattleServer() {
  if (const auto game = AppState::instance()) game->MatchmakeState = AppState::MatchmakingState::Inactive;
  NetworkManager::instance()->Disconnect();
  OpponentPlayFabId.clear();
}

// Compares magnitudes in whole health units. With 100 per unit, 250 damage counts as 2, and a
// stored record of 2 or more means nothing is sent.
void BattleManager::UpdateStatistics() {
  const auto player = PlayFabUserData::instance();
  const int damage = myPuzzleClient->GetMaxDamageDone() / GameData::Gameplay().HealthUnit();
  if (std::abs(player->MaxDamageDone) >= std::abs(damage)) return;
  player->UpdateDamageDone(damage, [] { OnDamageRecordStored().Raise(); });
}

// Hands the results over twice: as screen parameters, where a missing result becomes an empty
// string, and as raw data in the callback, which skips empty ones.
void BattleManager::ShowMatchResultScreen() {
  MatchResultsTutorialHook tutorialHook;
  if (GameData::Mode().CurrentGameMode == GameMode::TutorialMatch) {
    tutorialHook = WhileAlive(this, &BattleManager::HandleTutorialResults);
  }
  const auto handOverResults = [this](TarvoScreen& screen) {
    auto& results = dynamic_cast<MatchResultScreen&>(screen);
    if (battleResultData && !battleResultData->empty()) results.SetRawResultData(*battleResultData);
    if (!battleRewardData.empty()) results.SetRawRewardData(battleRewardData);
  };
  UIManager::instance()->ShowScreen(ScreenNames::MatchResult,
                                    {battleResultData.value_or(""), battleRewardData, tutorialHook},
                                    WhileAlive(this, handOverResults));
}

// A subscribed hook takes over entirely. Without one, a win skips the current tutorial sequence
// and a loss restarts it.
void BattleManager::HandleTutorialResults(bool player1Win) {
  if (matchResultsTutorialHook.HasSubscribers()) return matchResultsTutorialHook(player1Win);
  if (player1Win) {
    ConsoleLog::PrintLine("Unexpected End of Tutorial Battle", Utils::LogLevel::Error, LOG_TAG);
    TutorialState::instance()->SkipCurrentSequence();
  } else {
    ConsoleLog::PrintLine("Player Lost on Tutorial Battle", Utils::LogLevel::Error, LOG_TAG);
    TutorialState::instance()->RestartSequence();
  }
}

// Checks side 0 alone with a remote server and both sides without one. The first side found down
// is reported and ends the search, so if both are down the message goes out for side 0. Nothing is
// remembered between calls: calling again while a side is down sends another message.
bool BattleManager::CheckClientHealthDepletion() {
  const int localSides = GameData::Mode().UsesRemoteServer() ? 1 : 2;
  for (int side = 0; side < localSides; ++side) {
    if (!IsDown(GetBattleController(side))) continue;
    NetworkManager::instance()->Send(tarvocore::Packet::Create(tarvocore::MessageCode::GameOverFromClient),
                                     side);
    return true;
  }
  return false;
}

}  // namespace tarvo
