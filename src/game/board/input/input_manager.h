#pragma once

#include <functional>
#include <optional>
#include <string>

#include "core/data/input_action.h"
#include "engine/input/input.h"
#include "game/board/input/input_constants.h"
#include "game/shell/singleton.h"

namespace tarvo {

using tarvocore::InputAction;

/// One local player's axes and buttons, by their names in `Input`.
struct InputKeyCodes {
  std::string MovementX;
  std::string MovementY;
  std::string Rotate;
  std::string Pause;
  std::string Quit;
  // The axis has been reported and has not yet come back to rest.
  bool isBusyX = false;
  bool isBusyY = false;
  bool isBusyRot = false;
};

/// The key sets of the two local players, the player's touch settings and the tuning of swipes. It does
/// nothing by itself: each side's `GameInputHandler` polls it.
class InputManager : public LazySingleton<InputManager> {
 public:
  using ActionInputHandler = std::function<void(InputAction action)>;
  using ActionTouchHandler = std::function<void(TouchPhase phase, int touchId, Vec2 position)>;

  static constexpr const char* NAV_CONFIRM = "Submit";
  static constexpr const char* NAV_CANCEL = "Cancel";
  static constexpr const char* NAV_NEXT = "Next";
  static constexpr const char* P1_KEY_MOVE_X = "P1Horizontal";
  static constexpr const char* P1_KEY_MOVE_Y = "P1Vertical";
  static constexpr const char* P1_KEY_ROTATE = "P1Rotate";
  static constexpr const char* P1_KEY_PAUSE = "P1Pause";
  static constexpr const char* P1_KEY_QUIT = "P1Quit";
  static constexpr const char* P2_KEY_MOVE_X = "P2Horizontal";
  static constexpr const char* P2_KEY_MOVE_Y = "P2Vertical";
  static constexpr const char* P2_KEY_ROTATE = "P2Rotate";
  static constexpr const char* P2_KEY_PAUSE = "P2Pause";
  static constexpr const char* P2_KEY_QUIT = "P2Quit";

  /// Reports pause or quit; quit if both were pressed.
  static void CheckGeneralInput(const ActionInputHandler& handler, const InputKeyCodes& keys);
  /// Reports at most one newly pushed axis: movement before rotation before drop. Holding a key does not
  /// repeat.
  static void CheckKeyInputs(const ActionInputHandler& handler, InputKeyCodes& keys);
  static InputAction CheckAxisInput(float value, InputAction negative, InputAction positive, bool& isInUse);
  /// Reports every touch. The engine already offers the mouse as one.
  static void CheckTouchOrMouseInputs(const ActionTouchHandler& handler);

  /// Inches.
  static float GetScreenDiagonal();
  float PixelsToMillimeters() const { return pixelsToMillimeters; }

  /// Chosen from the title data at the first call, for good.
  const InputConstants& ControlTunning();
  float TapThreshold() { return ControlTunning().gemTapThreshold; }
  float TapTime() { return ControlTunning().gemTapTime; }
  // The more sensitive the player likes swipes, the shorter these are.
  float DropSpeed() { return ControlTunning().gemDropSpeed / InputSwipeSensitivity; }
  float DropDelta() { return ControlTunning().gemDropDelta / InputSwipeSensitivity; }
  float DropDeltaBoost() { return ControlTunning().gemMovingDropDeltaBoost / InputSwipeSensitivity; }
  float FastDelta() { return ControlTunning().gemFastDelta / InputSwipeSensitivity; }
  float SideDelta() { return ControlTunning().gemSideDelta / InputSwipeSensitivity; }

  float SpeedSwitch() { return ControlTunning().gemSpeedSwitch; }
  float SpeedFactor() { return ControlTunning().gemSpeedFactor; }
  float HorizontalAngle() { return ControlTunning().gemHorizontalAngle; }
  float VerticalAngle() { return ControlTunning().gemVerticalAngle; }
  float HorizontalRatio() { return ControlTunning().gemHorizontalRatio; }
  float VerticalRatio() { return ControlTunning().gemVerticalRatio; }
  bool DropWithoutTouchRelease() { return ControlTunning().gemDropWithoutTouchRelease; }
  float WorldTourGlobeDragDelta() { return ControlTunning().wtGlobeDragDelta; }
  float WorldTourGlobeRotateRateLimit() { return ControlTunning().wtGlobeRotateRateLimit; }
  float WorldTourGlobeDragMultiplier() { return ControlTunning().wtGlobeDragMultiplier; }

  /// Also feeds touches to the swipe pads. Off, because the battle's touch surface already acts on them.
  bool AcceptMouseInput = false;
  InputKeyCodes KeySetA{P1_KEY_MOVE_X, P1_KEY_MOVE_Y, P1_KEY_ROTATE, P1_KEY_PAUSE, P1_KEY_QUIT};
  InputKeyCodes KeySetB{P2_KEY_MOVE_X, P2_KEY_MOVE_Y, P2_KEY_ROTATE, P2_KEY_PAUSE, P2_KEY_QUIT};

  // Kept in step by `GameOptions`.
  float InputSwipeSensitivity = 1;
  float InputDropSensitivityX = 0;
  float InputDropSensitivityY = 0;
  float InputSnapPadding = 0;

 private:
  void OnCreate() override;

  std::optional<InputConstants> controlTunning;
  float pixelsToMillimeters = 0;
};

}  // namespace tarvo
