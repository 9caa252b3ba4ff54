#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/scene/behaviour.h"
#include "game/shell/screens/screen_names.h"
#include "game/shell/screens/screen_options.h"

namespace tarvo {

class Camera;
class Canvas;
class CanvasGroup;
class RawImage;
class RenderTexture;
class ScreenTransitionController;
class TutorialIdentifier;

/// Base of every screen and popup (docs/screens.md), on the root of its template. `UIManager` makes and owns
/// the instances. A primary screen replaces all others; an overlay is stacked on top with a camera of its
/// own.
///
/// A subclass that overrides `Describe`, `OnCreate`, `OnDestroy`, `OnStart` or `Unload` calls the base.
class TarvoScreen : public Component {
 public:
  enum class CanvasScreenType { PrimaryScreen, OverlayScreen };
  enum class ScreenState { Awake, Initialized, InTransition, Start, Update, Exit };
  enum class StatusHudState { Unchanged, ShowInteractable, ShowNotInteractable, Hide };

  /// Also lists the handler "Exit", for back buttons.
  void Describe(Fields& fields) override;

  CanvasScreenType ScreenType() const { return screenType; }
  bool IsPrimary() const { return screenType == CanvasScreenType::PrimaryScreen; }
  bool IsOverlay() const { return screenType == CanvasScreenType::OverlayScreen; }
  /// Survives the opening of a primary screen, and never becomes the active screen.
  bool IsPersist() const { return isPersist; }
  bool DestroyOnExit() const { return destroyOnExit; }
  /// Never takes input, and leaves that of the other screens alone.
  bool NonInteractive() const { return nonInteractive; }
  /// Puts a blurred still of what lies behind it on its background when it is set up.
  bool CapturesSnapshot() const { return autoCaptureSnapshot && backgroundImage; }

  ScreenState CurrentState() const { return currentState; }
  /// It has started and takes input.
  bool IsInteractable() const;
  virtual void SetInteractable(bool isActive);
  CanvasGroup* MainCanvasGroup() const;
  Canvas* ScreenCanvas() const;
  float ScreenPlaneDistance() const;

  /// For `UIManager`, which runs it: shows the screen, waits for `Init` and runs `callback`. The screen
  /// becomes active a frame later and starts on the frame after that. A set-up calls off an exit under way.
  Routine Setup(Handle<Node> parent, std::function<void()> callback, ScreenOptions options);
  /// Closes an overlay, or goes back from a primary screen, once `IsWaitingForLoad` is clear and the
  /// transition has played.
  void Exit();
  /// Hides the screen at once and runs `OnClosedAction`. It can be set up again.
  virtual void Unload();
  void Destroy();

  Routine LoadScene(std::string sceneName, std::function<void()> callback = {});

  Camera* GetCameraByCanvasType();
  void ResetCamera();
  void SetStartMenuButton();

  /// Puts a blurred still of the present picture on the background image, two frames from now.
  void SnapshotToBackgroundImage();
  void DisableSnapshot();
  /// The texture that the capture goes into; null while another screen owns it, whose still is shown instead.
  std::shared_ptr<RenderTexture> DoBackgroundOverlaySnapshot();
  void ResetSnapshotScreenOwner();

  Handle<Node> DefaultFocusElement;
  ScreenNames ScreenName = ScreenNames::None;
  StatusHudState HasStatusHud = StatusHudState::Unchanged;
  /// Of a primary screen, the template to go back to; of an overlay, the screen beneath it.
  Handle<TarvoScreen> PrevScreen;
  Handle<TarvoScreen> NextScreen;
  bool SkipBackNavigation = false;
  /// Holds an exit back. It is set from each set-up until the screen starts.
  bool IsWaitingForLoad = true;
  std::function<void()> OnStartAction;
  std::function<void()> OnClosedAction;

 protected:
  /// Runs at every showing, also of an instance that is reused. The screen takes no input until it ends.
  virtual Routine Init(ScreenOptions options) = 0;
  virtual void OnStart();
  virtual void OnUpdate() {}
  virtual void OnBeforeSnapshot() {}
  virtual void OnAfterSnapshot() {}
  /// The game has come back from the background while the screen is open and no other overlay covers it.
  virtual void OnAppResumed() {}

  void OnCreate() override;
  void OnDestroy() override;
  /// These drive the states and the snapshot. Per-frame work belongs in `OnUpdate`.
  void Update() final;
  void LateUpdate() override;

  Handle<RawImage> backgroundImage;

 private:
  friend class UIManager;

  Routine ExitWhenLoaded();
  void ExitLogic();
  void CallOffExit();
  void LetPointersThroughWhileLeaving();
  /// Null when the screen comes and goes without animation.
  ScreenTransitionController* Transitions() const;
  void LinkAbove(TarvoScreen& beneath);
  void Unlink();
  void LeaveOverlayChain();
  void DeleteOwnCamera();
  void RegisterTutorialIdentifiers();
  void UnregisterTutorialIdentifiers();
  void BeginCapture();
  void EndCapture();
  void FinishSnapshot();
  /// Undoes whatever a capture, finished or not, did to the UI camera.
  void RestoreUICamera();
  void ShowOnBackground(std::shared_ptr<RenderTexture> texture);

  CanvasScreenType screenType = CanvasScreenType::PrimaryScreen;
  bool isPersist = false;
  bool destroyOnExit = false;
  bool nonInteractive = false;
  bool showUIOnBackgroundImage = false;
  bool autoCaptureSnapshot = true;

  ScreenState currentState = ScreenState::Awake;
  RoutineHandle pendingExit;
  // What a screen that only covers the others blocked before it began to leave, and let pointers through.
  std::optional<bool> blockedPointersBeforeExit;
  std::vector<Handle<TutorialIdentifier>> tutorialIdentifiers;
  std::shared_ptr<RenderTexture> backgroundImageRenderTexture;
  bool captureBackgroundFrame = false;
  bool backgroundFrameFinish = false;
  bool restoreCameraUI = false;
};

}  // namespace tarvo
