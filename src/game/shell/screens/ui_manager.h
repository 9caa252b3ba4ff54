#pragma once

#include <deque>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "game/shell/controls/bubble_orientation.h"
#include "game/shell/popups/button_action.h"
#include "game/shell/screens/tarvo_screen.h"
#include "game/shell/singleton.h"

namespace tarvo {

class ParameterProvider;
class RectTransform;
class ScreenStatusBar;
class StatusHud;

/// Opens, stacks and closes the screens (docs/screens.md), and offers what all of them use: the loading
/// screen, the status bar, popups, tooltips, unlock overlays and translation.
class UIManager : public LazySingleton<UIManager> {
 public:
  using ScreenNames = tarvo::ScreenNames;
  using Action = std::function<void()>;
  /// Gets the screen when its `Init` has finished.
  using ScreenHandler = std::function<void(TarvoScreen&)>;

  void Describe(Fields& fields) override;

  // Opening and closing. A name or path that has no screen template opens nothing. `isExit` says that the
  // player is going back, so that the screen keeps its own way back.

  void ShowScreen(ScreenNames name, ScreenOptions options = {}, ScreenHandler handler = {},
                  bool isExit = false);
  void ShowScreen(TarvoScreen& screenTemplate, ScreenOptions options = {}, ScreenHandler handler = {},
                  bool isExit = false);
  void ShowScreen(std::string_view path, ScreenOptions options = {}, ScreenHandler handler = {},
                  bool isExit = false);
  /// The same, with a handler that takes the screen's own class.
  template <std::derived_from<TarvoScreen> T>
  void ShowScreen(ScreenNames name, ScreenOptions options, std::function<void(T&)> handler) {
    ShowScreen(name, std::move(options),
               [handler](TarvoScreen& screen) { handler(dynamic_cast<T&>(screen)); });
  }
  void ShowPopup(ScreenNames type, ScreenOptions options = {}, ScreenHandler handler = {});
  void CreateScreen(TarvoScreen& screenTemplate, ScreenOptions options = {}, ScreenHandler handler = {},
                    bool isExit = false);
  void RemoveScreen(TarvoScreen& screen);
  /// Destroys all but the persistent screens.
  void ClearScreens();
  void ExitPrimary();
  void SetAllInteractable(bool interactable);
  void SetActiveScreen(TarvoScreen* screen);

  // Queries. An instance is found also while it is unloaded.

  TarvoScreen* GetScreen(ScreenNames name) const;
  TarvoScreen* GetScreen(const TarvoScreen* screenTemplate) const;
  TarvoScreen* GetScreen(std::string_view objectName) const;
  template <std::derived_from<TarvoScreen> T>
  T* GetScreen(ScreenNames name) const {
    return dynamic_cast<T*>(GetScreen(name));
  }
  /// The instance exists and its node is active.
  bool IsShowing(ScreenNames name) const;
  const std::vector<Handle<TarvoScreen>>& ExistingScreens() const { return existingScreens; }
  TarvoScreen* CurrentPrimaryScreen() const { return currentPrimaryScreen; }
  TarvoScreen* CurrentActiveScreen() const { return currentActiveScreen; }
  ScreenNames CurrentInteractableScreenName() const { return currentInteractableScreenName; }
  bool IsScreenLoading() const { return isScreenLoading; }
  bool IsInGameplayOrMatchmaking() const;
  /// The bar, once a screen has shown it. It is the battle's `StatusHud`, which its users, all above the
  /// battle, see whole.
  template <class Bar = StatusHud>
  Bar* StatusHudInstance() const {
    return statusHudInstance.template As<Bar>();
  }
  static Camera* UICamera();
  static Camera* UIOverlayCamera();

  // Services

  void ShowLoadingScreen(ScreenHandler handler = {});
  void HideLoadingScreen();
  void ShowStatusHud(TarvoScreen::StatusHudState state, TarvoScreen* container);
  void ToggleTapParticle(bool enable);

  /// Only one generic popup shows at a time: a request made while it is open is dropped.
  void ShowGenericPopup(PopupRequest request);
  /// Waits for its turn instead, and ends when the popup has gone, by a button or with its screen.
  static Routine RunGenericPopup(PopupRequest request);
  void ShowMessagePopup(std::string title, std::string message, std::string acceptButtonLabel,
                        Action onAcceptButtonClicked = {}, Action onClose = {});
  void ShowYesNoPopup(std::string title, std::string message, std::string acceptButtonLabel,
                      Action onAcceptButtonClicked, std::string cancelButtonLabel,
                      Action onCancelButtonClicked = {}, Action onClose = {});
  void ShowPurchasePopup(std::string title, std::string message, std::string currencyKey,
                         std::string buyButtonLabel, Action onBuyButtonClicked,
                         Action onCancelButtonClicked = {}, Action onClose = {});

  /// A duration of 0 keeps the tooltip until it is hidden.
  void ShowTooltip(std::string id, RectTransform& target, BubbleOrientation orientation,
                   std::string messageKey, float duration);
  /// `screenPosition` is in fractions of the screen.
  void ShowTooltip(std::string id, Vec2 size, Vec2 screenPosition, BubbleOrientation orientation,
                   std::string messageKey, float duration);
  /// An empty id hides them all.
  void HideTooltip(const std::string& id);

  /// Queues the overlay that announces a new character, costume or skill.
  void ShowUnlockOverlay(std::string characterCostumeOrSkillId);
  bool IsShowingUnlockScreens() const { return !pendingUnlockScreens.empty(); }
  bool IsShowingUnlockOverlay() const;
  /// Whether an id names a skill, whose overlay is not that of a character or costume. The game's tables
  /// (`GameData`) fill it in.
  static inline bool (*IsSkillId)(const std::string& id) = nullptr;

  /// The translation, or the term itself when it has none.
  static std::string TranslateTerm(std::string_view term, ParameterProvider* provider = nullptr);

  // Models that stand in a screen. Each ends up turned a quarter to one side.

  static void Place3DModelInPosition(Node& model, Vec3 position, const Quat& localRotation, Node* parent,
                                     bool mirrored);
  static void Place3DModelInScreenPosition(Node& model, const Node& anchor, Node* parent, bool mirrored);
  /// As a child of the camera, where it sees the anchor, at that distance.
  static void Place3DModelInScreenPosition(Node& model, const Node& anchor, Camera& camera,
                                           float distFromCamera, bool mirrored);
  /// The same with the UI camera.
  static void Place3DModelInScreenPosition(Node& model, const Node& anchor, float distFromCamera,
                                           bool mirrored);

 protected:
  void Update() override;
  void OnAppPause(bool paused) override;
  void OnAppQuit() override;

 private:
  /// Whether an open overlay other than `screen` stands on the stack, above or beside it.
  bool IsCoveredByOverlay(const TarvoScreen& screen) const;
  friend class TarvoScreen;

  TarvoScreen& FindOrInstantiate(TarvoScreen& screenTemplate);
  void OnSetupFinished(TarvoScreen& screen, TarvoScreen* screenTemplate, const ScreenHandler& handler,
                       bool isExit);
  void TrackPrimary(TarvoScreen& screen, TarvoScreen* screenTemplate, bool isExit);
  /// Gives the input back when an overlay closes that had no screen linked beneath it.
  void ReturnInput();
  void ShowNextUnlockOverlay();
  void LogSessionEnd() const;

  Handle<Component> screenTapEffect;
  Handle<ScreenStatusBar> statusHudPrefab;
  Handle<ScreenStatusBar> statusHudInstance;

  std::vector<Handle<TarvoScreen>> existingScreens;
  Handle<TarvoScreen> currentPrimaryScreen;
  Handle<TarvoScreen> currentActiveScreen;
  ScreenNames currentInteractableScreenName = ScreenNames::None;
  bool isScreenLoading = false;

  /// For each primary template, by name, the one to go back to.
  std::map<std::string, Handle<TarvoScreen>> navTracker;
  Handle<TarvoScreen> trackedPrimaryPrefab;

  std::deque<std::string> pendingUnlockScreens;
  std::optional<std::string> currentUnlockId;
};

}  // namespace tarvo
