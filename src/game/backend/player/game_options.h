#pragma once

#include <map>
#include <string>

#include "game/content/color_blind_mode.h"
#include "game/shell/singleton.h"

namespace tarvo {

/// The one store of the player's options. They live in the stored settings, some for the device and some for
/// each account on it; those in `Options` also travel with the account.
class GameOptions : public LazySingleton<GameOptions> {
 public:
  /// How a switch is stored.
  static constexpr int TRUE = 1;
  static constexpr int FALSE = 0;
  static constexpr const char* AUDIO_EFFECTS_KEY = "AUDIO_EFFECTS_KEY";
  static constexpr const char* BACKGROUND_MUSIC_KEY = "BACKGROUND_MUSIC_KEY";
  static constexpr const char* MATCH_REQUEST_KEY = "MATCH_REQUEST_KEY";
  static constexpr const char* SYSTEM_NOTIFICATION_KEY = "SYSTEM_NOTIFICATION_KEY";
  static constexpr const char* INPUT_DROP_MODE_STRING = "Input Drop Mode";
  static constexpr const char* INPUT_SWIPE_SENSITIVITY_KEY = "INPUT_SWIPE_SENSITIVITY_KEY";
  static constexpr const char* INPUT_DROP_SENSITIVITY_X_KEY = "INPUT_DROP_SENSITIVITY_X_KEY";
  static constexpr const char* INPUT_DROP_SENSITIVITY_Y_KEY = "INPUT_DROP_SENSITIVITY_Y_KEY";
  static constexpr const char* INPUT_DRAG_PADDING_KEY = "INPUT_DRAG_PADDING_KEY";
  static constexpr const char* COLOR_BLIND_MODE_KEY = "COLOR_BLIND_MODE";

  bool isAudioEffectOn() const;
  bool isBackgroundMusicOn() const;
  /// Whether friends may challenge the player.
  bool isMatchRequestOn() const;
  bool isNotificationOn() const;
  /// Whether a dropped pair can still be steered while it lands.
  bool ContinuousDropMode() const;
  tarvo::ColorBlindMode ColorBlindMode() const;

  void SetAudioEffect(bool value);
  void SetBackgroundMusic(bool value);
  void SetMatchRequest(bool value);
  void SetNotification(bool value);
  void SetContinuousDropMode(bool value);
  void SetColorBlindMode(tarvo::ColorBlindMode mode);

  // Touch. Until the player changes one, it follows the title data.
  float InputSwipeSensitivity() const;
  float InputDropSensitivityX() const;
  float InputDropSensitivityY() const;
  /// How much of a drag between two columns the pair shows, from 0 to 1.
  float InputSnapPadding() const;

  /// Hands a touch setting that has just changed to the board's input, which keeps a copy of each. The
  /// options sit below the board, whose `InputManager` fills it in.
  enum class TouchSetting { SwipeSensitivity, DropSensitivityX, DropSensitivityY, SnapPadding };
  static inline void (*PassTouchSetting)(TouchSetting setting, float value) = nullptr;

  void SetInputSwipeSensitivity(float value);
  void SetInputDropSensitivityX(float value);
  void SetInputDropSensitivityY(float value);
  void SetInputSnapPadding(float value);
  void ResetSensitivity();

  /// Makes the sound follow `Options`, which a log-in has just replaced.
  void ApplyOptions();

  /// Saved in the backend as "UserOptions".
  std::map<std::string, int> Options;
  Event<> OnColorBlindModeChanged;
  /// Swaps what is kept for the colour-blind mode before `OnColorBlindModeChanged` is raised, so that its
  /// subscribers read the new mode's assets. The options sit below the battle, whose definitions fill it in.
  static inline void (*RecacheColorBlindAssets)() = nullptr;

 private:
  void SetSharedSwitch(const char* key, bool value);
};

}  // namespace tarvo
