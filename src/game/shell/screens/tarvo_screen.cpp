/*
 * Runs one screen's life as a state machine. `Setup` awaits `Init`, `Update` then takes the screen
 * through activation and start to its work per frame, and `Exit` leads through the transition to
 * the previous screen, removal or `Unload`. Open overlays also form a chain through `PrevScreen`
 * and `NextScreen`, which decides where the input goes when one closes. An instance can be shown
 * again, so `Setup` first undoes what an earlier exit began.
 */
#include "game/shell/screens/tarvo_screen.h"

#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/event_system.h"
#include "engine/ui/raw_image.h"
#include "game/shell/guidance/tutorial_identifier.h"
#include "game/shell/guidance/tutorial_state.h"
#include "game/shell/screens/scene_loader.h"
#include "game/shell/screens/screen_analytics.h"
#include "game/shell/screens/screen_cameras.h"
#include "game/shell/screens/ui_manager.h"
#include "game/shell/transitions/screen_transition_controller.h"

namespace tarvo {
namespace {

bool IsTutorialRunning() {
  return TutorialState::instance() && TutorialState::instance()->IsRunningTutorial();
}

}  // namespace

void TarvoScreen::Describe(Fields& fields) {
  fields.Optional("DefaultFocusElement", DefaultFocusElement);
  fields.Required("ScreenName", ScreenName);
  fields.Optional("screenType", screenType);
  fields.Optional("isPersist", isPersist);
  fields.Optional("destroyOnExit", destroyOnExit);
  fields.Optional("nonInteractive", nonInteractive);
  fields.Optional("hasStatusHud", HasStatusHud);
  fields.Optional("backgroundImage", backgroundImage);
  fields.Optional("showUIOnBackgroundImage", showUIOnBackgroundImage);
  fields.Optional("autoCaptureSnapshot", autoCaptureSnapshot);
  fields.Optional("SkipBackNavigation", SkipBackNavigation);
  fields.Handler("Exit", &TarvoScreen::Exit);
}

CanvasGroup* TarvoScreen::MainCanvasGroup() const {
  return Get<CanvasGroup>();
}

Canvas* TarvoScreen::ScreenCanvas() const {
  return Get<Canvas>();
}

float TarvoScreen::ScreenPlaneDistance() const {
  return ScreenCanvas()->PlaneDistance();
}

bool TarvoScreen::IsInteractable() const {
  const CanvasGroup* group = MainCanvasGroup();
  return group && group->Interactable && currentState == ScreenState::Update;
}

void TarvoScreen::SetInteractable(bool isActive) {
  if (CanvasGroup* group = MainCanvasGroup()) group->Interactable = isActive;
}

ScreenTransitionController* TarvoScreen::Transitions() const {
  auto* controller = Get<ScreenTransitionController>();
  return controller && controller->HasController() ? controller : nullptr;
}

void TarvoScreen::OnCreate() {
  SetInteractable(false);
}

void TarvoScreen::OnDestroy() {
  ResetSnapshotScreenOwner();
  RestoreUICamera();
  // The overlay camera's node hangs beneath `ScreenCameras`, not beneath this screen, so it would
  // outlive the screen.
  if (IsOverlay()) DeleteOwnCamera();
}

Routine TarvoScreen::Setup(Handle<Node> parent, std::function<void()> callback, ScreenOptions options) {
  const Handle<TarvoScreen> self = this;
  // This reads the old state to learn whether a transition out was under way, so it comes before
  // the state is reset.
  CallOffExit();
  // `Update` does nothing in this state, which keeps the screen from becoming active while `Init`
  // still runs.
  currentState = ScreenState::Awake;
  IsWaitingForLoad = true;

  if (autoCaptureSnapshot) SnapshotToBackgroundImage();
  GetNode().SetParent(parent, Keep::Local);
  GetNode().ResetLocalTransform();
  GetNode().SetActive(true);
  ResetCamera();
  SetStartMenuButton();
  RegisterTutorialIdentifiers();

  const RoutineHandle init = StartRoutine(Init(std::move(options)));
  co_await init;
  // During the wait the screen may have been destroyed, which empties the handle, or unloaded. In
  // both cases the callback must not run, and an unloaded screen must not come back to life.
  if (!self || currentState == ScreenState::Exit) co_return;

  if (IsPrimary() && ScreenAnalytics::TagScreen) ScreenAnalytics::TagScreen(GetNode().Name());
  // Before the callback, which may well close the screen again.
  currentState = ScreenState::Initialized;
  if (callback) callback();
}

void TarvoScreen::Update() {
  // One step is taken per call: if the screen becomes active in frame 10, `OnStart` runs in frame
  // 11 and `OnUpdate` from frame 12 on.
  switch (currentState) {
    case ScreenState::Initialized:
      currentState = ScreenState::InTransition;
      UIManager::instance()->SetActiveScreen(this);
      currentState = ScreenState::Start;
      // Nothing here waits for the transition to end, so `OnStart` may run while it still plays.
      if (auto* transitions = Transitions()) transitions->TransitionIn();
      break;
    case ScreenState::Start:
      // This also releases an exit that was asked for during the set-up and waits in
      // `ExitWhenLoaded`.
      IsWaitingForLoad = false;
      // First, so that `OnStart` runs only once however it ends, and may leave the screen in another state.
      currentState = ScreenState::Update;
      OnStart();
      break;
    case ScreenState::Update:
      OnUpdate();
      break;
    default:
      break;
  }
}

void TarvoScreen::OnStart() {
  if (const auto tutorial = TutorialState::instance()) {
    if (!nonInteractive) tutorial->ScreenShown(ScreenName);
    tutorial->StartOnDemandTutorial(ScreenName);
  }
  if (const auto action = OnStartAction) action();
}

void TarvoScreen::Exit() {
  if (!GetNode().IsActiveInHierarchy()) return;
  SetInteractable(false);
  // A second press of the back button, while the first exit is still pending, must not start
  // another.
  if (!pendingExit) pendingExit = StartRoutine(ExitWhenLoaded());
}

Routine TarvoScreen::ExitWhenLoaded() {
  co_await While([this] { return IsWaitingForLoad; });
  // `SetActiveScreen` may have opened the input during the wait, after `Exit` had closed it.
  SetInteractable(false);
  LetPointersThroughWhileLeaving();
  if (auto* transitions = Transitions()) {
    // This state stops the calls of `OnUpdate`, and tells `CallOffExit` that there is a transition
    // to turn round.
    currentState = ScreenState::InTransition;
    transitions->TransitionOut([this] { ExitLogic(); });
  } else {
    ExitLogic();
  }
}

/// A loading curtain that lifts, or a blocker that fades, no longer holds back the screens beneath it.
void TarvoScreen::LetPointersThroughWhileLeaving() {
  CanvasGroup* group = MainCanvasGroup();
  // The old value is stored once. Storing it again would record the flag that is already cleared,
  // and `CallOffExit` would then restore the wrong one.
  if (!nonInteractive || !group || blockedPointersBeforeExit) return;
  blockedPointersBeforeExit = std::exchange(group->BlocksRaycasts, false);
}

void TarvoScreen::CallOffExit() {
  pendingExit.Stop();
  if (CanvasGroup* group = MainCanvasGroup(); group && blockedPointersBeforeExit)
    group->BlocksRaycasts = *blockedPointersBeforeExit;
  blockedPointersBeforeExit.reset();
  auto* transitions = Transitions();
  // The exit had got as far as its transition, so the screen is brought back in. An exit that was
  // still waiting needs only to be stopped.
  if (transitions && currentState == ScreenState::InTransition) transitions->TransitionIn();
}

void TarvoScreen::ExitLogic() {
  ResetSnapshotScreenOwner();
  if (IsPrimary()) {
    // Showing the previous screen makes `UIManager` clear this one away, unless it persists. The
    // last argument marks a way back, so that this screen is not recorded as the place the
    // previous one returns to.
    if (PrevScreen) UIManager::instance()->ShowScreen(*PrevScreen, {}, {}, true);
  } else if (destroyOnExit) {
    UIManager::instance()->RemoveScreen(*this);
  } else {
    Unload();
  }
}

void TarvoScreen::Unload() {
  ResetSnapshotScreenOwner();
  // `Destroy` calls this also for a screen that is hidden already, and `OnClosedAction` must run
  // just once for each showing.
  if (currentState == ScreenState::Exit) return;
  // Set before the chain is left, so that `UIManager` no longer counts this screen as open when it
  // looks for one to give the input to.
  currentState = ScreenState::Exit;
  RestoreUICamera();

  if (GetNode().IsActiveSelf()) {
    if (IsOverlay()) {
      LeaveOverlayChain();
      DeleteOwnCamera();
    }
    // The node goes off before the identifiers are dropped, because
    // `UnregisterTutorialIdentifiers` passes over those that are still active.
    GetNode().SetActive(false);
    UnregisterTutorialIdentifiers();
  }
  if (const auto tutorial = TutorialState::instance()) tutorial->ScreenLeft(ScreenName);
  // A copy, because the action may replace itself.
  if (const auto action = OnClosedAction) action();
}

void TarvoScreen::Destroy() {
  Unload();
  GetNode().Destroy();
}

void TarvoScreen::LinkAbove(TarvoScreen& beneath) {
  Unlink();  // An overlay that is shown again while it is open moves to the top.
  beneath.NextScreen = this;
  PrevScreen = &beneath;
}

void TarvoScreen::Unlink() {
  if (PrevScreen) PrevScreen->NextScreen = NextScreen;
  if (NextScreen) NextScreen->PrevScreen = PrevScreen;
  PrevScreen = nullptr;
  NextScreen = nullptr;
}

void TarvoScreen::LeaveOverlayChain() {
  // Both links are read first, since `Unlink` clears them.
  TarvoScreen* beneath = PrevScreen;
  const bool wasOnTop = !NextScreen;
  Unlink();
  // With A, B and C stacked in that order, closing B joins A to C, and C on top keeps the input.
  if (!wasOnTop) return;
  if (beneath) {
    UIManager::instance()->SetActiveScreen(beneath);
  } else if (!nonInteractive) {
    // An overlay that was not linked, such as one with `SkipBackNavigation`, knows no screen
    // beneath it, so the manager picks the one that gets the input.
    UIManager::instance()->ReturnInput();
  }
}

void TarvoScreen::RegisterTutorialIdentifiers() {
  if (!IsTutorialRunning()) return;
  tutorialIdentifiers.clear();
  // Inactive parts are included, so that those which the screen shows later are registered too.
  for (auto* identifier : GetNode().GetAllInChildren<TutorialIdentifier>(Search::IncludeInactive)) {
    identifier->RegisterAs(identifier->Key());
    tutorialIdentifiers.emplace_back(identifier);
  }
}

void TarvoScreen::UnregisterTutorialIdentifiers() {
  if (!IsTutorialRunning()) return;
  for (const auto& identifier : std::exchange(tutorialIdentifiers, {})) {
    if (identifier && !identifier->GetNode().IsActiveInHierarchy()) identifier->UnregisterIdentifier();
  }
}

Routine TarvoScreen::LoadScene(std::string sceneName, std::function<void()> callback) {
  const RoutineHandle load =
      SceneLoader::instance()->LoadScene(std::move(sceneName), WhileAlive(this, [callback] {
                                           if (callback) callback();
                                         }));
  co_await load;
}

Camera* TarvoScreen::GetCameraByCanvasType() {
  if (IsPrimary()) return UIManager::UICamera();
  // This is more than a getter: each call for an overlay drops its camera and makes a new one at
  // the end of the stack. An overlay that is set up again is therefore drawn on top.
  DeleteOwnCamera();
  return &ScreenCameras::instance()->CreateOverlayCamera(GetNode().Name() + " Camera");
}

void TarvoScreen::ResetCamera() {
  GetNode().GetOrAdd<Canvas>().SetCamera(GetCameraByCanvasType());
}

void TarvoScreen::DeleteOwnCamera() {
  const auto cameras = ScreenCameras::instance();
  if (cameras && ScreenCanvas()) cameras->DeleteOverlayCamera(ScreenCanvas()->GetCamera());
}

void TarvoScreen::SetStartMenuButton() {
  if (DefaultFocusElement) EventSystem::Current().SetSelected(DefaultFocusElement);
}

}  // namespace tarvo
