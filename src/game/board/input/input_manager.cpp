/*
 * Binds both players' keys, keeps the touch settings current and turns raw axis values into single
 * actions. The static checks hold no state of their own: whether an axis was already reported
 * lives in the caller's `InputKeyCodes`. Swipe tuning is worked out when first asked for and then
 * kept.
 */
#include "game/board/input/input_manager.h"

#include "engine/os/display.h"
#include "game/backend/player/game_options.h"
#include "game/backend/session/play_fab_manager.h"

namespace tarvo {
namespace {

constexpr float MILLIMETERS_PER_INCH = 25.4f;

/// Where the input keeps its copy of each touch setting.
float& CopyOf(InputManager& input, GameOptions::TouchSetting setting) {
  using enum GameOptions::TouchSetting;
  switch (setting) {
    case SwipeSensitivity:
      return input.InputSwipeSensitivity;
    case DropSensitivityX:
      return input.InputDropSensitivityX;
    case DropSensitivityY:
      return input.InputDropSensitivityY;
    case SnapPadding:
      break;
  }
  return input.InputSnapPadding;
}

// The constant exists only so that its initializer runs at startup and installs the callback. The
// manager itself is fetched later, when a setting is passed on.
[[maybe_unused]] const bool FOLLOWS_THE_TOUCH_OPTIONS = [] {
  GameOptions::PassTouchSetting = [](GameOptions::TouchSetting setting, float value) {
    CopyOf(*InputManager::instance(), setting) = value;
  };
  return true;
}();

// The negative keys must match the order in which `CheckKeyInputs` names its actions: left, and
// counterclockwise. Neither vertical axis gets a negative key here, so these bindings yield drops
// but no `speedUpEnable`.
void BindKeys(const InputKeyCodes& first, const InputKeyCodes& second) {
  using enum Key;
  Input::Bind(first.MovementX, {.Positive = {Right}, .Negative = {Left}});
  Input::Bind(first.MovementY, {.Positive = {Down, Space}});
  Input::Bind(first.Rotate, {.Positive = {X, Up}, .Negative = {Z}});
  Input::Bind(first.Pause, {.Positive = {P}});
  Input::Bind(first.Quit, {.Positive = {F10}});

  Input::Bind(second.MovementX, {.Positive = {D}, .Negative = {A}});
  Input::Bind(second.MovementY, {.Positive = {S}});
  Input::Bind(second.Rotate, {.Positive = {E, W}, .Negative = {Q}});
  Input::Bind(second.Pause, {.Positive = {Tab}});
  Input::Bind(second.Quit, {.Positive = {F9}});
}

}  // namespace

void InputManager::OnCreate() {
  LazySingleton::OnCreate();
  BindKeys(KeySetA, KeySetB);
  // These are the starting values; later changes arrive through `PassTouchSetting`.
  const auto options = GameOptions::instance();
  InputSwipeSensitivity = options->InputSwipeSensitivity();
  InputDropSensitivityX = options->InputDropSensitivityX();
  InputDropSensitivityY = options->InputDropSensitivityY();
  InputSnapPadding = options->InputSnapPadding();
  // At 254 dots per inch a pixel is 0.1 mm, so a 4 mm column takes 40 pixels.
  pixelsToMillimeters = MILLIMETERS_PER_INCH / Display::Dpi();
}

void InputManager::CheckGeneralInput(const ActionInputHandler& handler, const InputKeyCodes& keys) {
  if (!handler) return;
  if (Input::WasButtonPressed(keys.Quit)) {
    handler(InputAction::exit);
  } else if (Input::WasButtonPressed(keys.Pause)) {
    handler(InputAction::pause);
  }
}

void InputManager::CheckKeyInputs(const ActionInputHandler& handler, InputKeyCodes& keys) {
  using enum InputAction;
  auto action = CheckAxisInput(Input::Axis(keys.MovementX), left, right, keys.isBusyX);
  // An axis is looked at only if those before it reported nothing. Its busy flag then stays as it
  // was, so a turn key pressed together with a move is reported in the next frame if still held.
  if (action == none)
    action = CheckAxisInput(Input::Axis(keys.Rotate), rotateCounter, rotateClock, keys.isBusyRot);
  if (action == none) action = CheckAxisInput(Input::Axis(keys.MovementY), speedUpEnable, drop, keys.isBusyY);
  if (action != none && handler) handler(action);
}

InputAction InputManager::CheckAxisInput(float value, InputAction negative, InputAction positive,
                                         bool& isInUse) {
  // Only leaving rest counts. The values 0, 1, 1, 0, -1 give none, positive, none, none, negative.
  // Going from 1 straight to -1 reports nothing, because the axis never rested.
  const bool wasInUse = std::exchange(isInUse, value != 0);
  if (wasInUse || !isInUse) return InputAction::none;
  return value < 0 ? negative : positive;
}

void InputManager::CheckTouchOrMouseInputs(const ActionTouchHandler& handler) {
  if (!handler) return;
  for (const Touch& touch : Input::Touches()) {
    handler(touch.Phase, touch.FingerId, touch.Position);
  }
}

float InputManager::GetScreenDiagonal() {
  return Display::DiagonalInches();
}

const InputConstants& InputManager::ControlTunning() {
  using Table = std::vector<FloatInputConstants>;
  // Without a backend or its table, the empty table yields the default tuning. That result is kept
  // too, so title data arriving after the first call changes nothing.
  if (!controlTunning) {
    const auto backend = PlayFabManager::instance();
    const auto table =
        backend ? backend->GetTitleData<Table>(PlayFabManager::UiInputConstantsTableTitleKey) : std::nullopt;
    controlTunning = InputConstants::ForScreen(table.value_or(Table()), GetScreenDiagonal());
  }
  return *controlTunning;
}

}  // namespace tarvo
