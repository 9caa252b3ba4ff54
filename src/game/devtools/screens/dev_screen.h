#pragma once

#include "engine/localization/localization.h"
#include "game/devtools/screens/async_update_behaviour.h"
#include "game/home/notifications/notification_data.h"

namespace tarvo {

class Dropdown;
class InputField;
class Label;

/// The developer screen: sign in as another account, cycle the arena, start a quick battle against a chosen
/// character, open screens directly and try notices, popups, gesture hints and analytics events. It opens
/// with `--dev-screen`, and only on a private server.
class DevScreen : public AsyncUpdateBehaviour, public ParameterProvider {
 public:
  enum class UpdateType { CharacterDropDowns, CurrencyDropDown };

  void Describe(Fields& fields) override;

  void Login();
  /// Does nothing while the title data lists no arena.
  void SelectNextArena();
  void PlaySinglePlayerGame();
  void LoadFortuneWheelScene();
  void Exposed_LoadCharactersScreen();
  void ShowGenericPopup();
  /// Switches the frame-rate counter, and shows or hides the frame time and memory read-out.
  void ToggleFPSCounter();
  /// Opens the season's end with test rewards, as the season's end and as its half in turn.
  void LoadSeasonEndScreen();
  /// During a battle, lets the supports fire by themselves, or stops that.
  void OnAutoSupportSwitchButton();
  /// Queues a test notice of the next type.
  void ShowNotification();
  /// Shows a random gesture hint on one of the screen's buttons, or hides the one shown.
  void TestGestureOverlay();
  void OnAppsFlyerEvent();
  void OnFacebookLogin();
  void Exposed_Back() { Exit(); }

  /// "SUPPORTSTATE" during a battle: "ON" or "OFF".
  std::optional<std::string> GetParameterValue(const std::string& parameter) override;

  int SelectedArenaIndex = 0;
  NotificationInstanceType Notification = NotificationInstanceType::CharactersAvailable;
  int HalfSeason = 0;
  bool gestureOverlayOn = false;

 protected:
  Routine Init(ScreenOptions options) override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  void SetCharacterDropDowns(UpdateOperation& updateOps);
  void SetCurrencyDropDowns(UpdateOperation& updateOps);
  void UpdateArenaSelectionLabel();

  Handle<InputField> UsernameField;
  Handle<InputField> PasswordField;
  Handle<InputField> CharacterIdsField;
  Handle<Dropdown> CurrencyDropDown;
  Handle<Dropdown> GrantCharacterDropDown;
  Handle<Label> ErrorMessage;
  Handle<Label> ArenaSelectButtonText;
  Handle<Label> DebugScreenSizeText;
  /// The auto-support switch, whose label shows SUPPORTSTATE.
  Handle<Node> AutoSupportButton;
  std::optional<ParameterScope> parameterScope;
  /// The arena that the label shows, where a quick battle is fought. The player's own selection is kept
  /// to those that the rank has opened.
  std::string shownArena;
};

}  // namespace tarvo
