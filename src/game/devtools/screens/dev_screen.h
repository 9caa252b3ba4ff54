#pragma once

#include "game/devtools/screens/async_update_behaviour.h"

namespace tarvo {

class Dropdown;
class InputField;
class Label;

/// The developer screen: sign in as another account, cycle the arena, start a quick battle against a chosen
/// character and open screens directly. It opens with `--dev-screen`, and only on a private server.
class DevScreen : public AsyncUpdateBehaviour {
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
  void ToggleFPSCounter();
  void Exposed_Back() { Exit(); }

  int SelectedArenaIndex = 0;

 protected:
  Routine Init(ScreenOptions options) override;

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
};

}  // namespace tarvo
