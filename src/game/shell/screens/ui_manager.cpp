/*
 * Creates, reuses and closes the screens and decides which of them takes input. Each way of
 * showing one ends in `CreateScreen`, which clears the old screens away for a primary one, takes
 * the input from the rest and starts the set-up. `OnSetupFinished` then records the way back or
 * links an overlay above the active screen. The screen itself calls `SetActiveScreen` from its
 * first update to claim the input, and comes back through `RemoveScreen` or `ReturnInput` as it
 * closes. Instances are looked up by the name of their node.
 */
#include "game/shell/screens/ui_manager.h"

#include "base/log.h"
#include "engine/assets/resources.h"
#include "engine/render/camera.h"
#include "game/shell/app_state.h"
#include "game/shell/network/battle_server_link.h"
#include "game/shell/screens/screen_analytics.h"
#include "game/shell/screens/screen_cameras.h"
#include "game/shell/screens/screen_status_bar.h"

namespace tarvo {
namespace {

const RegisterComponent<UIManager> REGISTRATION("UIManager");

using ScreenState = TarvoScreen::ScreenState;

bool IsOpen(const TarvoScreen* screen) {
  return screen && screen->CurrentState() != ScreenState::Exit;
}

// Narrower than `IsOpen`: a screen that is still in its `Init` is open but has not started.
bool HasStarted(const TarvoScreen* screen) {
  return screen && screen->CurrentState() == ScreenState::Update;
}

/// A player who has found a match, or is about to, has the referee waiting.
bool IsAwaitedByBattleServer() {
  using enum AppState::MatchmakingState;
  const auto game = AppState::instance();
  return game && (game->MatchmakeState == FindingGame || game->MatchmakeState == LoadingGame) &&
         BattleServerLink::IsConnected && BattleServerLink::IsConnected();
}

}  // namespace

void UIManager::Describe(Fields& fields) {
  fields.Optional("screenTapEffect", screenTapEffect);
  fields.Optional("StatusHudPrefab", statusHudPrefab);
}

void UIManager::ShowScreen(ScreenNames name, ScreenOptions options, ScreenHandler handler, bool isExit) {
  ShowScreen(ScreenTemplatePath(name), std::move(options), std::move(handler), isExit);
}

void UIManager::ShowScreen(std::string_view path, ScreenOptions options, ScreenHandler handler, bool isExit) {
  const Node* root = Templates::Find(path);
  auto* screenTemplate = root ? root->Get<TarvoScreen>() : nullptr;
  if (!screenTemplate) return Log::Warning("Tarvo.UIManager.ShowScreen: there is no screen at '{}'", path);
  CreateScreen(*screenTemplate, std::move(options), std::move(handler), isExit);
}

void UIManager::ShowScreen(TarvoScreen& screenTemplate, ScreenOptions options, ScreenHandler handler,
                           bool isExit) {
  CreateScreen(screenTemplate, std::move(options), std::move(handler), isExit);
}

void UIManager::ShowPopup(ScreenNames type, ScreenOptions options, ScreenHandler handler) {
  ShowScreen(type, std::move(options), std::move(handler));
}

void UIManager::CreateScreen(TarvoScreen& screenTemplate, ScreenOptions options, ScreenHandler handler,
                             bool isExit) {
  if (screenTemplate.IsPrimary()) {
    // This comes back into `CreateScreen` for the loading screen, which must therefore be an
    // overlay, or the calls would not end. It must also persist, or `ClearScreens` would remove it
    // at once.
    ShowLoadingScreen();
    ClearScreens();
    // Only after the old screens are cleared can the assets they used count as unused.
    Resources::UnloadUnusedAssets();
  }
  TarvoScreen& screen = FindOrInstantiate(screenTemplate);
  if (!screenTemplate.NonInteractive()) {
    // The name is set before `Init` runs, so `IsInGameplayOrMatchmaking` and the session log
    // already go by the coming screen. The input is shut off just as early, so a second press
    // during the set-up reaches no screen.
    currentInteractableScreenName = screenTemplate.ScreenName;
    SetAllInteractable(false);
  }

  // A set-up reports only while its screen lives.
  const auto onFinished = [this, &screen, source = Handle<TarvoScreen>(screenTemplate), handler, isExit] {
    OnSetupFinished(screen, source, handler, isExit);
  };
  StartRoutine(screen.Setup(GetNode(), onFinished, std::move(options)));
}

TarvoScreen& UIManager::FindOrInstantiate(TarvoScreen& screenTemplate) {
  // A screen that is shown again while its instance exists is set up anew and not doubled. The
  // match is by node name.
  if (TarvoScreen* existing = GetScreen(&screenTemplate)) return *existing;
  TarvoScreen& screen = Instantiate(screenTemplate, &GetNode());
  existingScreens.emplace_back(screen);
  return screen;
}

void UIManager::OnSetupFinished(TarvoScreen& screen, TarvoScreen* screenTemplate,
                                const ScreenHandler& handler, bool isExit) {
  if (screen.IsPrimary()) {
    TrackPrimary(screen, screenTemplate, isExit);
    // Before the handler, which may open another screen or show the loading screen for a wait of its own.
    HideLoadingScreen();
  } else if (IsOpen(currentActiveScreen) && currentActiveScreen != &screen && !screen.SkipBackNavigation &&
             !screen.NonInteractive()) {
    // The new overlay has not claimed the input yet, so the active screen is still the one it was
    // opened over.
    screen.LinkAbove(*currentActiveScreen);
  }
  if (handler) handler(screen);
}

void UIManager::TrackPrimary(TarvoScreen& screen, TarvoScreen* screenTemplate, bool isExit) {
  // The way back is kept by name because the screens themselves are destroyed as primaries change.
  // Going from home to shop to arcade stores home for shop and shop for arcade. Leaving arcade
  // shows shop with `isExit` set, so its entry still says home.
  Handle<TarvoScreen>& wayBack = navTracker[screen.GetNode().Name()];
  // A screen that is opened over itself would otherwise lead back to itself for ever.
  if (!isExit && trackedPrimaryPrefab != screenTemplate) wayBack = trackedPrimaryPrefab;
  screen.PrevScreen = wayBack;
  // A screen that skips back navigation is not remembered, so the screen opened after it leads
  // back to the one before it.
  if (!screen.SkipBackNavigation && !screen.NonInteractive()) trackedPrimaryPrefab = screenTemplate;
  currentPrimaryScreen = &screen;
}

void UIManager::RemoveScreen(TarvoScreen& screen) {
  // Off the list first: what runs on its closing may open the same screen anew.
  if (std::erase(existingScreens, &screen) > 0) screen.Destroy();
}

void UIManager::ClearScreens() {
  std::erase(existingScreens, nullptr);
  // A copy is walked, because `RemoveScreen` erases from the list and what runs on closing may add
  // to it.
  for (const auto& screen : std::vector(existingScreens)) {
    if (screen && !screen->IsPersist()) RemoveScreen(*screen);
  }
}

void UIManager::ExitPrimary() {
  if (currentPrimaryScreen) currentPrimaryScreen->Exit();
}

void UIManager::SetAllInteractable(bool interactable) {
  for (const auto& screen : std::vector(existingScreens)) {
    if (screen) screen->SetInteractable(interactable);
  }
}

void UIManager::SetActiveScreen(TarvoScreen* screen) {
  // The screen may have been closed before its turn came.
  if (!IsOpen(screen)) return;
  screen->SetInteractable(!screen->NonInteractive());
  // A persistent popup has its input by now, but `currentActiveScreen` stays as it was, so that
  // `ReturnInput` can find the screen behind the popup.
  if (screen->IsPersist() || screen->NonInteractive()) return;

  currentActiveScreen = screen;
  currentInteractableScreenName = screen->ScreenName;
  ShowStatusHud(screen->HasStatusHud, screen);
  // An open persistent popup lost its input to this screen, and nothing else would give it back.
  for (const auto& other : std::vector(existingScreens)) {
    if (HasStarted(other) && other->IsPersist() && !other->NonInteractive()) other->SetInteractable(true);
  }
}

void UIManager::ReturnInput() {
  // The active screen comes first, and the primary one stands in only when that is closed or gone.
  // An active screen that is open but has not started is left alone.
  if (HasStarted(currentActiveScreen)) {
    SetActiveScreen(currentActiveScreen);
  } else if (!IsOpen(currentActiveScreen) && HasStarted(currentPrimaryScreen)) {
    SetActiveScreen(currentPrimaryScreen);
  }
}

TarvoScreen* UIManager::GetScreen(ScreenNames name) const {
  const std::string path = ScreenTemplatePath(name);
  // "screens/match_ko" gives "match_ko", which is what the instance's node has to be called.
  return GetScreen(std::string_view(path).substr(path.rfind('/') + 1));
}

TarvoScreen* UIManager::GetScreen(const TarvoScreen* screenTemplate) const {
  return screenTemplate ? GetScreen(screenTemplate->GetNode().Name()) : nullptr;
}

TarvoScreen* UIManager::GetScreen(std::string_view objectName) const {
  for (const auto& screen : existingScreens) {
    if (screen && screen->GetNode().Name() == objectName) return screen;
  }
  return nullptr;
}

bool UIManager::IsShowing(ScreenNames name) const {
  const TarvoScreen* screen = GetScreen(name);
  // Goes by the node, so a screen counts from its set-up until `Unload` hides it, its transition
  // out included.
  return screen && screen->GetNode().IsActiveSelf();
}

bool UIManager::IsInGameplayOrMatchmaking() const {
  // The primary screen stays the battle while an overlay is open above it. The name of the
  // interactable screen also covers a battle that is still being set up.
  return (currentPrimaryScreen && currentPrimaryScreen->ScreenName == ScreenNames::Battle) ||
         currentInteractableScreenName == ScreenNames::Battle ||
         currentInteractableScreenName == ScreenNames::ConnectionScreen;
}

Camera* UIManager::UICamera() {
  return ScreenCameras::instance()->UICamera;
}

Camera* UIManager::UIOverlayCamera() {
  return ScreenCameras::instance()->BaseOverlayCamera;
}

void UIManager::ShowLoadingScreen(ScreenHandler handler) {
  // The handler is not run in this mode, so a caller must not count on it.
  if (AppState::instance() && AppState::instance()->isInTestbedMode) return;
  isScreenLoading = true;
  ShowScreen(ScreenNames::Loading, {}, std::move(handler));
}

void UIManager::HideLoadingScreen() {
  isScreenLoading = false;
  // A loading screen that has not started yet still closes, because `Exit` waits until it has.
  if (TarvoScreen* loading = GetScreen(ScreenNames::Loading)) loading->Exit();
}

void UIManager::ShowStatusHud(TarvoScreen::StatusHudState state, TarvoScreen* container) {
  using enum TarvoScreen::StatusHudState;
  if (state == Unchanged) return;
  if (!statusHudInstance && statusHudPrefab) statusHudInstance = Instantiate(statusHudPrefab, &GetNode());
  if (!statusHudInstance) return;

  const bool show = state != Hide && container;
  // A bar that is hidden goes back beneath the manager, so it does not stay inside a screen that
  // may be destroyed.
  statusHudInstance->GetNode().SetParent(show ? &container->GetNode() : &GetNode(), Keep::Local);
  statusHudInstance->Show(show, state == ShowInteractable);
}

void UIManager::ToggleTapParticle(bool enable) {
  // This is the camera that the overlay cameras are copied from. Those that exist already are not
  // touched.
  UIOverlayCamera()->SetEnabled(enable);
  if (screenTapEffect) screenTapEffect->SetEnabled(enable);
}

void UIManager::Update() {
  ShowNextUnlockOverlay();
}

void UIManager::OnAppPause(bool paused) {
  Log::Info("Tarvo.UIManager.OnAppPause: {}", paused);
  LogSessionEnd();
  // The server hears of the return as well as the pause, so this stands before the early way out.
  if (IsAwaitedByBattleServer() && BattleServerLink::SendAppPause) BattleServerLink::SendAppPause(paused);
  if (paused) return;
  // An overlay leaves the screen beneath it the active one, so the screen on top is the one that no other
  // overlay covers.
  for (const auto& screen : std::vector(existingScreens)) {
    if (IsOpen(screen) && !IsCoveredByOverlay(*screen)) screen->OnAppResumed();
  }
}

bool UIManager::IsCoveredByOverlay(const TarvoScreen& screen) const {
  return std::ranges::any_of(existingScreens, [&](const Handle<TarvoScreen>& other) {
    // The screen itself is left out, or an open overlay would cover itself. Persistent and
    // non-interactive overlays do not count as a cover.
    return other && other.Get() != &screen && IsOpen(other) && !other->IsPrimary() && !other->IsPersist() &&
           !other->NonInteractive();
  });
}

void UIManager::OnAppQuit() {
  LogSessionEnd();
}

void UIManager::LogSessionEnd() const {
  if (ScreenAnalytics::LogSessionEnd) {
    ScreenAnalytics::LogSessionEnd(std::string(EnumName(currentInteractableScreenName)));
  }
}

}  // namespace tarvo
