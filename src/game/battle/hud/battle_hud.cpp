/*
 * Runs one match on screen from its set-up to its teardown. Init claims the cameras, the link and
 * the frame rate, then waits for the arena, the characters and the client in that order, and gives
 * up when a stage fails or the connection drops. OnStart leads into the intro, or into the
 * tutorial's opening, which ends in a callback. Messages from a remote server are queued until the
 * versus screen has closed and then go to the puzzle client. Unload stops the screen's routines
 * before it hands back what Init took.
 */
#include "game/battle/hud/battle_hud.h"

#include "base/log.h"
#include "base/strings.h"
#include "engine/assets/resources.h"
#include "engine/input/input.h"
#include "engine/os/display.h"
#include "engine/render/camera.h"
#include "engine/render/render_texture.h"
#include "engine/render/sprite.h"
#include "engine/scene/scene.h"
#include "engine/text/label.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/raw_image.h"
#include "engine/ui/rect_transform.h"
#include "game/backend/game_data.h"
#include "game/backend/player/play_fab_user_data.h"
#include "game/backend/session/play_fab_manager.h"
#include "game/battle/board/player_controller.h"
#include "game/battle/camera/camera_manager.h"
#include "game/battle/client/puzzle_client.h"
#include "game/battle/director/battle_manager.h"
#include "game/battle/effects/pool_manager.h"
#include "game/battle/hud/client_board_reference.h"
#include "game/battle/results/rank_info_component.h"
#include "game/battle/widgets/battle_message.h"
#include "game/battle/widgets/battle_status_icon_handler.h"
#include "game/battle/widgets/charged_button.h"
#include "game/battle/widgets/damage_flicker.h"
#include "game/battle/widgets/damage_kicker.h"
#include "game/battle/widgets/peek_button.h"
#include "game/board/input/battle_touch_input_component.h"
#include "game/content/audio/audio_manager.h"
#include "game/content/packages/asset_bundle_manager.h"
#include "game/content/quality/quality_manager.h"
#include "game/shell/app_state.h"
#include "game/shell/guidance/tutorial_state.h"
#include "game/shell/network/connectivity_manager.h"
#include "game/shell/screens/ui_manager.h"

namespace tarvo {
namespace {

using tarvocore::GameMode;
using tarvocore::GameOutcome;

const RegisterComponent<BattleHud> REGISTRATION("BattleHud");

constexpr const char* ARENA_SOUNDS_PACKAGE = "arena_common_audio";

// An arena called "Arena_Harbor" gives "arena_harbor_extra". The picture and the music both come
// from a package named this way.
std::string ExtrasPackageOf(std::string_view arena) {
  return ToLower(arena) + "_extra";
}

/// The first tutorial match is silent until its chest has opened, and the chest starts its music. A match
/// played again after a loss opens without the chest, so it loads its music itself.
bool WaitsForTheFirstChest() {
  const auto tutorial = TutorialState::instance();
  return tutorial && tutorial->CurrentMainTutorialSequence() == 0 &&
         tutorial->ShouldPlayTutorialBattleAnimation;
}

void SetDisconnected(bool isDisconnected) {
  if (const auto game = AppState::instance()) game->IsDisconnectedFromBattleServer = isDisconnected;
}

}  // namespace

// Members declared optional here, such as boardBackgroundImage and opponentBoardEffect, are tested
// for null where this class uses them. A member moved from required to optional needs the same
// test at its uses.
void BattleHud::Describe(Fields& fields) {
  TarvoScreen::Describe(fields);
  fields.Required("KnockOutScreenTemplate", knockOutScreenTemplate);
  fields.Required("MatchVersusScreenTemplate", matchVersusScreenTemplate);
  fields.Required("MatchStartScreenTemplate", matchStartScreenTemplate);
  fields.Required("InfoOverlayTemplate", infoOverlayTemplate);

  fields.Required("arenaRenderTexture", arenaRenderTexture);
  fields.Required("backgroundContainer", backgroundContainer);
  fields.Optional("boardBackgroundImage", boardBackgroundImage);
  fields.Required("middleDecorationImage", middleDecorationImage);
  fields.Required("fadeOverlay", fadeOverlay);
  fields.Required("ResultScreenOverlay", ResultScreenOverlay);
  fields.Required("rankInfoRef", rankInfoRef);
  fields.Required("PVEChallengeContainer", pveChallengeContainer);
  fields.Required("timerText", timerText);

  fields.Required("battleTouchComponent", battleTouchComponent);
  fields.Required("boardReference", boardReference);
  fields.Required("peekRotaionCurve", peekRotaionCurve);
  fields.Required("overstackRowDropDriverCurve", overstackRowDropDriverCurve);
  fields.Optional("peekButton", peekButton);
  fields.Required("opponentBoardImage", opponentBoardImage);
  fields.Optional("opponentBoardCaption", opponentBoardCaption);
  fields.Required("opponentBoardCamera", opponentBoardCamera);
  fields.Optional("opponentBoardEffect", opponentBoardEffect);

  fields.Required("player1CharacterGroup", player1CharacterGroup);
  fields.Required("player2CharacterGroup", player2CharacterGroup);
  fields.Required("player1SupportGroups", player1SupportGroups);
  fields.Required("player2SupportGroups", player2SupportGroups);
  fields.Required("player1SuperButton", player1SuperButton);
  fields.Optional("player2SuperButton", player2SuperButton);
  fields.Required("SupportIconAnimation", supportIconAnimation);

  fields.Required("waitForOpponentMsg", waitForOpponentMsg);
  fields.Required("mainOverStackMsg", mainOverStackMsg);
  fields.Required("sideOverStackMsg", sideOverStackMsg);
  fields.Required("mainCounterGemMsg", mainCounterGemMsg);
  fields.Required("sideCounterGemMsg", sideCounterGemMsg);
  fields.Required("explosionChainMsg", explosionChainMsg);
  fields.Required("skillNameMsg", skillNameMsg);
  fields.Required("playerStatusIcons", playerStatusIcons);
  fields.Required("opponentStatusIcons", opponentStatusIcons);

  fields.Required("damageFlicker", damageFlicker);
  fields.Optional("pausedPanel", pausedPanel);
  fields.Required("dmgKickerTemplate", dmgKickerTemplate);
  fields.Required("P1DmgContainer", p1DmgContainer);
  fields.Required("P2DmgContainer", p2DmgContainer);
  fields.Required("P1HealContainer", p1HealContainer);
  fields.Required("P2HealContainer", p2HealContainer);
  fields.Required("Offsets", offsets);
  fields.Required("boardDmgKickerContainer", boardDmgKickerContainer);
  fields.Required("boardDmgKickerTemplate", boardDmgKickerTemplate);
}

Routine BattleHud::Init(ScreenOptions options) {
  const auto* given = options.Find<std::shared_ptr<BattleParameters>>(0);
  if (!given || !*given) {
    Log::Error("The battle screen was opened without a battle.");
    AbandonSetup();
    co_return;
  }
  // Unload reads a set battleParams as the sign that there is something to undo. No wait lies
  // between this line and the two subscriptions below, so the claims and subscriptions are in
  // place by the time another routine can run.
  battleParams = *given;
  ClaimScreenAndLink();
  ApplyGameMode();
  FrameOpponentBoard();

  const auto battle = BattleManager::instance();
  battle->Hud = this;
  battle->InitArenaRendering(RectOf(*arenaRenderTexture).Size(), opponentBoardCamera);
  battle->onArenaTextureReady.Subscribe(this, &BattleHud::OnArenaTextureReady);
  battle->onSkillUsed.Subscribe(this, &BattleHud::OnSkillUsed);
  battle->SetupBattleParameters(battleParams);

  // Runs beside this routine and reports through doneArenaSetup, so that the wait below can watch
  // for a failed set-up and a lost connection meanwhile.
  StartRoutine(SetupArena());
  co_await AwaitSetupStage(doneArenaSetup, "INIT - Setup arena");
  // The wait also returns when the set-up is given up, so this test has to follow each stage
  // before the next one starts.
  if (isAbandoned) co_return;
  battle->StartRoutine(battle->SetupCharacters());
  co_await AwaitSetupStage(battle->IsCharactersLoaded, "INIT - Setup characters");
  if (isAbandoned) co_return;
  battle->InitializeClient();
  if (battle->HasSetupFailed) co_return AbandonSetup();

  ApplyBattleParamsToCharacterUI(*battleParams);
  // The characters' widgets stay hidden until OnStart or the end of the tutorial's opening shows
  // them.
  SetCharacterComponentsActive(false);
  rankInfoRef->SetupRankInfo(battleParams->Player2UserInfo, true);
  // Needs the client that InitializeClient made, so it cannot move above the check for a failed
  // set-up. Controller 0 is the local player's.
  battleTouchComponent->Setup(battle->GetPuzzleClient()->GetPlayerController(0)->MyPuzzleController);

  if (!WaitsForTheFirstChest()) {
    NoConnectionForceExitCheck("INIT - Tutorial Loading");
    if (isAbandoned) co_return;
    co_await LoadArenaMusic();
  }
  boardDmgPoolManager = boardDmgKickerContainer->Get<PoolManager>();
  boardDmgPoolManager->Init();
  if (const auto player = PlayFabUserData::instance()) player->ClearFriendsList();
}

void BattleHud::ClaimScreenAndLink() {
  Display::SetKeepAwake(true);
  NetworkManager::instance()->messageReceiver = this;
  Time::SetTargetFrameRate(QualityManager::GetGameplayFPS());

  const auto cameras = CameraManager::instance();
  cameras->UICamera->Orthographic = true;
  cameras->BackCamera->SetEnabled(true);
  // Has to be saved before the next line replaces it, since ReleaseScreenAndLink gives this value
  // back to the menus.
  menuCullingMask = cameras->UICamera->CullingMask;
  SetHudCameraCullingMaskToBoard(boardReference.front()->BoardGroup().Layer());
}

void BattleHud::ApplyGameMode() {
  AutoSupportSkillModeEnabled = true;
  AutoBasicSkillModeEnabled = true;
  player1SuperButton->IsPlayer1 = true;
  if (opponentBoardEffect) opponentBoardEffect->SetActive(false);

  const GameMode mode = GameData::Mode().CurrentGameMode;
  if (mode == GameMode::PVEWorldTour) pveChallengeContainer->SetActive(true);
  // The world tour and the tutorial lose both the timer and the rank block. DebugSingle, handled
  // below, loses the rank block but keeps its timer.
  if (mode == GameMode::PVEWorldTour || mode == GameMode::TutorialMatch) {
    timerText->GetNode().SetActive(false);
    DisableRankIcon();
  }
  // A rank block without a rival's record names the player, and the computer has no rank to show.
  if (mode == GameMode::DebugSingle) DisableRankIcon();
}

Routine BattleHud::SetupArena() {
  const Answer<bool> arenaLoaded;
  // The callback captures its own copy, so it holds no reference into this routine, which Unload
  // may have stopped by the time the arena answers.
  BattleManager::instance()->SetupArena([arenaLoaded] { arenaLoaded(true); });
  co_await arenaLoaded;
  co_await LoadArenaAssets();
  // Set last, because Init goes on to the characters as soon as it sees this flag. A missing
  // picture does not hold it back: LoadArenaAssets then just keeps the image that is there.
  doneArenaSetup = true;
}

Routine BattleHud::LoadArenaAssets() {
  // Without a chosen rank the decoration keeps the sprite it already has.
  if (const auto* rank = battleParams->ChosenRank) {
    middleDecorationImage->SetSprite(Resources::Load<Sprite>("Icons/Ranks/" + rank->Icon));
  }
  const Answer<std::shared_ptr<Sprite>> loaded;
  AssetBundleManager::LoadAssetFromBundleAsync<Sprite>(ExtrasPackageOf(battleParams->Arena),
                                                       ToLower(battleParams->Arena) + "_bg", loaded);
  const std::shared_ptr<Sprite> picture = co_await loaded;
  if (picture && boardBackgroundImage) boardBackgroundImage->SetSprite(picture);
}

// The flag is taken by reference because another routine sets it while this one waits; a copy
// would never change. The caller must pass something that outlives the wait, as the members of
// this screen and of the director do. A flag that is already set returns at once, without a look
// at the connection.
Routine BattleHud::AwaitSetupStage(const bool& isDone, std::string_view stage) {
  while (!isDone && !isAbandoned) {
    co_await EndOfFrame();
    // The director tells the player what went wrong.
    if (BattleManager::instance()->HasSetupFailed) co_return AbandonSetup();
    NoConnectionForceExitCheck(stage);
  }
}

// Without a connectivity manager the check passes, as if there were a connection. Otherwise a lost
// connection sets isAbandoned, which callers have to test afterwards, because this call returns to
// them normally.
void BattleHud::NoConnectionForceExitCheck(std::string_view stage) {
  const auto connectivity = ConnectivityManager::instance();
  if (!connectivity || connectivity->IsConnected()) return;
  Log::Info("[BattleHud] Force Exit: {}", stage);
  AbandonSetup();
}

// A screen learns its way back only when its set-up has ended, so the set-up ends and the exit follows.
void BattleHud::AbandonSetup() {
  isAbandoned = true;
  Exit();
}

void BattleHud::OnArenaTextureReady(const std::shared_ptr<RenderTexture>& texture) {
  arenaRenderTexture->SetTexture(texture);
}

Routine BattleHud::LoadArenaMusic() {
  const auto audio = AudioManager::instance();
  audio->LoadBanksInBundle(ARENA_SOUNDS_PACKAGE);
  // The music is requested only after the banks of the shared package have finished loading.
  co_await While([&] { return audio->AnyBanksLoading(); });

  const auto nameParts = Split(battleParams->Arena, '_');
  // The second part of the name picks the music: "Arena_Harbor" plays
  // "event:/Music/MUS_Arena_Harbor". A name without an underscore has no second part, and the
  // match goes on without arena music.
  if (nameParts.size() < 2) co_return;
  const std::string music = fmt::format("event:/Music/MUS_Arena_{}", nameParts[1]);
  // Started on the audio manager and not on this screen, so the load belongs to the manager's
  // routines. The package is named after the active scene, while the board's picture takes its
  // package from the match parameters.
  const RoutineHandle loading =
      audio->StartRoutine(audio->LoadMusic(music, ExtrasPackageOf(Scene::ActiveName())));
  co_await loading;
}

void BattleHud::OnStart() {
  TarvoScreen::OnStart();
  // A duration of 0 skips the fade's loop and goes straight to the hidden state.
  SetFadeOverlayVisibility(false, 0, 1);
  UIManager::instance()->ToggleTapParticle(false);
  const auto game = AppState::instance();
  // After a failed set-up or a lost link there is no match to introduce, and the screen is left to
  // its exit or to the popup.
  if (isAbandoned || (game && game->IsDisconnectedFromBattleServer)) return;

  const auto tutorial = TutorialState::instance();
  if (tutorial && tutorial->IsRunningTutorial() && !tutorial->HasCompletedMainTutorial()) {
    // The battle does not start from here: the widgets are shown when the opening ends, and
    // tutorialIntroComplete then decides how to go on.
    StartRoutine(ShowTutorialIntroAnimation());
  } else {
    SetCharacterComponentsActive(true);
    ContinueToBattle();
  }
}

void BattleHud::ContinueToBattle() {
  StartRoutine(PlayIntroScreens());
}

Routine BattleHud::PlayIntroScreens() {
  const auto battle = BattleManager::instance();
  const auto cameras = CameraManager::instance();
  battle->ResetBattle();
  battle->SkipArenaFrames = true;
  waitForOpponentMsg->Play();

  const auto tutorial = TutorialState::instance();
  if (!tutorial || tutorial->ShouldPlayIntroAnimation) {
    // The camera is off only until the versus screen is up, whose callback turns it on again.
    // ReleaseScreenAndLink also turns it on, for an intro that is cut short in between.
    cameras->UICamera->SetEnabled(false);
    UIManager::instance()->ShowScreen(*matchVersusScreenTemplate, {battleParams}, [](TarvoScreen& versus) {
      UIManager::UICamera()->SetEnabled(true);
      // The wait for an opponent can be long, and a still of the intro is no picture for it.
      versus.OnClosedAction = [] { BattleManager::instance()->SkipArenaFrames = false; };
    });
  } else {
    // With no versus screen to show, the ready request is sent from here. Arena frames then stay
    // skipped until the wait below is over.
    battle->SendReadyRequest();
  }
  // Has to come before the wait below: a held message may be the one that ends the match, and
  // while it sits in the queue the wait cannot see it.
  if (GameData::Mode().UsesRemoteServer()) co_await DeliverHeldMessages();
  // A match can end before it has begun, so the end has to release this wait too. The clean-up
  // that follows runs in both cases, and only then does a finished match leave the routine.
  co_await Until([&] { return battle->IsBattleReady || battle->IsGameOver(); });

  waitForOpponentMsg->Stop(true);
  cameras->BackCamera->SetEnabled(false);
  battle->SkipArenaFrames = false;
  if (battle->IsGameOver()) co_return;
  co_await ShowUntilClosed(Handle<TarvoScreen>(matchStartScreenTemplate));
  // Asked again because the match can end while the start screen is showing.
  if (!battle->IsGameOver()) battle->StartBattle();
}

Routine BattleHud::DeliverHeldMessages() {
  // Passes at once when no versus screen is showing.
  co_await While([] { return UIManager::instance()->IsShowing(ScreenNames::BattleVs); });
  // Cleared before the replay; otherwise OnMessageReceived would put each message straight back
  // into the queue.
  holdsMessages = false;
  // The exchange empties the member first, so the loop walks a list that nothing else can reach
  // while the client handles a message.
  for (const auto& message : std::exchange(heldMessages, {})) {
    OnMessageReceived(*message);
  }
}

Routine BattleHud::ShowTutorialIntroAnimation() {
  if (TutorialState::instance()->ShouldPlayTutorialBattleAnimation) {
    const Node& chest = Templates::Load(ScreenTemplatePath(ScreenNames::TutorialChestAnimationScreen));
    co_await ShowUntilClosed(chest.Get<TarvoScreen>());
  }
  SetCharacterComponentsActive(true);
  // Calls a local copy, so the callback may replace or clear tutorialIntroComplete while it runs.
  if (const auto onComplete = tutorialIntroComplete) onComplete();
}

// Turns the closing of a screen into something a routine can wait for. It takes over the screen's
// OnClosedAction, so another action set there later would replace this one and leave the caller
// waiting.
Routine BattleHud::ShowUntilClosed(Handle<TarvoScreen> screenTemplate) {
  const Answer<bool> closed;
  UIManager::instance()->ShowScreen(*screenTemplate, {}, [closed](TarvoScreen& screen) {
    screen.OnClosedAction = [closed] { closed(true); };
  });
  co_await closed;
}

void BattleHud::OnUpdate() {
  if (BattleManager::instance()->BattleMode == BattleMode::Simulation) EndSimulationOnKey();
  UpdateBoardFlip();
  FrameOpponentBoard();
}

void BattleHud::EndSimulationOnKey() {
  // Releasing Q loses the simulation and releasing E wins it. With both released in the same
  // frame, Q decides.
  const bool loses = Input::WasReleased(Key::Q);
  if (!loses && !Input::WasReleased(Key::E)) return;
  const auto battle = BattleManager::instance();
  const auto session = PlayFabManager::instance();
  battle->BattleOutcome = loses ? GameOutcome::Player2Win : GameOutcome::Player1Win;
  // A player id of "abc" gives "0:abc:0", and without a session the middle part is empty: "0::0".
  battle->SetBattleResults(fmt::format("0:{}:0", session ? session->PlayFabId : ""));
  battle->SetBattleReward("");
}

void BattleHud::OnMessageReceived(tarvocore::Packet& message) {
  // Queues a copy, because the packet is only lent to this call by reference.
  if (holdsMessages) return heldMessages.push_back(message.Copy());
  // A message that arrives while there is no client is dropped.
  if (auto* client = BattleManager::instance()->GetPuzzleClient()) client->OnMessageReceived(message);
}

void BattleHud::OnDisconnectFromServer() {
  // OnStart reads this flag and then plays no intro. TakeMatchApart clears it, or the next match
  // would be held back as well.
  SetDisconnected(true);
  // The link counts as open until this side hangs up too, and the ending waits for it to close.
  if (BattleManager::instance()->IsGameOver()) return BattleManager::instance()->LeaveBattleServer();
  // The exit waits for the player to confirm. WhileAlive ties the callback to this screen, which
  // may be gone by then.
  UIManager::instance()->ShowMessagePopup(
      UIManager::TranslateTerm("IDS_TARVO_D01_UI_SYSTEM_POPUP_HEADER_ABORT"),
      UIManager::TranslateTerm("IDS_TARVO_D01_UI_SYSTEM_POPUP_DESC_ABORT"),
      UIManager::TranslateTerm("IDS_TARVO_D01_UI_SYSTEMS_BTN_OK"), {}, WhileAlive(this, [this] { Exit(); }));
}

void BattleHud::ShowKnockOutScreen(std::function<void()> finishCallback) {
  pveChallengeContainer->SetActive(false);
  // A warning of counter gems that will never fall would stay on through the result, and the result's panel
  // would cover half of the emblem on the rail.
  StopMessages();
  middleDecorationImage->GetNode().SetActive(false);
  UIManager::instance()->ShowScreen(*knockOutScreenTemplate, {}, [finishCallback](TarvoScreen& screen) {
    screen.OnClosedAction = finishCallback;
  });
}

void BattleHud::DisableRankIcon() {
  rankInfoRef->GetNode().SetActive(false);
}

void BattleHud::Unload() {
  // Keeps a screen that is already in its exit state from being taken apart twice.
  if (CurrentState() == ScreenState::Exit) return;
  // Comes first, so that no set-up or intro step resumes while the match is being taken apart.
  StopAllRoutines();
  StopMessages();
  UIManager::instance()->ToggleTapParticle(true);
  // Empty when Init was opened without a battle. Nothing was claimed then, and restoring would
  // overwrite cameras and settings this screen never touched.
  if (battleParams) {
    ReleaseScreenAndLink();
    TakeMatchApart();
  }
  TarvoScreen::Unload();
}

void BattleHud::ReleaseScreenAndLink() {
  Display::SetKeepAwake(false);
  const auto network = NetworkManager::instance();
  // Clears the receiver only if it is still this screen, so a receiver that has since taken its
  // place stays connected.
  if (network->messageReceiver == this) network->messageReceiver = nullptr;
  // A match that is left before its result must not keep the opponent waiting.
  if (network->IsConnected()) BattleManager::instance()->LeaveBattleServer();
  Time::SetTargetFrameRate(QualityManager::GetUIFPS());

  // The menus share these cameras, and the intro may have been cut short with one of them off.
  const auto cameras = CameraManager::instance();
  // The mask returns to the value saved in ClaimScreenAndLink. The other camera settings were not
  // saved and go to fixed states.
  cameras->UICamera->CullingMask = menuCullingMask;
  cameras->UICamera->Orthographic = false;
  cameras->UICamera->SetEnabled(true);
  cameras->BackCamera->SetEnabled(false);
}

void BattleHud::TakeMatchApart() {
  const auto battle = BattleManager::instance();
  // Both subscriptions go before Cleanup, so nothing raised during it can call back into this
  // screen.
  battle->onSkillUsed.Unsubscribe(this);
  battle->onArenaTextureReady.Unsubscribe(this);
  battle->Cleanup();

  const auto audio = AudioManager::instance();
  audio->UnloadBanksInBundle(ARENA_SOUNDS_PACKAGE);
  // Built from the active scene's name as in LoadArenaMusic, so both calls name the same package
  // as long as that scene is active.
  audio->UnloadBanksInBundle(ExtrasPackageOf(Scene::ActiveName()));
  audio->UnloadCharacterBanks();
  SetDisconnected(false);
  if (const auto player = PlayFabUserData::instance()) player->ReconnectFriendsList();
}

}  // namespace tarvo
