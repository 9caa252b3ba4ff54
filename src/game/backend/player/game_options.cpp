/*
 * Reads and writes the player's options, choosing for each whether its stored key is shared by the
 * device or belongs to one account. The two sound switches are written to the stored settings and
 * to `Options`, while the match-request switch lives in `Options` alone. Touch setters hand the
 * value to the board's input as well as storing it, and their getters fall back on the title data.
 * The audio manager reaches its switches through two functions installed here at static
 * initialisation.
 */
#include "game/backend/player/game_options.h"

#include "engine/os/stored_settings.h"
#include "game/backend/game_data.h"
#include "game/backend/session/play_fab_manager.h"
#include "game/content/audio/audio_manager.h"

namespace tarvo {
namespace {

// Appends the player's id to keep accounts on one device apart: for the id `P1`,
// `COLOR_BLIND_MODE` becomes `COLOR_BLIND_MODEP1`. Without a backend manager the bare key is used,
// and a value stored under it is not found once an id is appended.
std::string ForThisPlayer(const char* key) {
  const auto backend = PlayFabManager::instance();
  return backend ? key + backend->PlayFabId : key;
}

void PassToTheInput(GameOptions::TouchSetting setting, float value) {
  // With no hook installed, the setters still store the value.
  if (GameOptions::PassTouchSetting) GameOptions::PassTouchSetting(setting, value);
}

/// The sound keeps its two switches here, with the player's other options.
[[maybe_unused]] const bool KEEPS_THE_SOUND_SWITCHES = [] {
  // The options are looked up inside each call, not captured, because this code runs during static
  // initialisation.
  AudioManager::IsSwitchOn = [](AudioManager::Switch which) {
    const auto options = GameOptions::instance();
    return which == AudioManager::Switch::Music ? options->isBackgroundMusicOn() : options->isAudioEffectOn();
  };
  AudioManager::KeepSwitch = [](AudioManager::Switch which, bool isOn) {
    const auto options = GameOptions::instance();
    if (which == AudioManager::Switch::Music) {
      options->SetBackgroundMusic(isOn);
    } else {
      options->SetAudioEffect(isOn);
    }
  };
  return true;
}();

}  // namespace

bool GameOptions::isAudioEffectOn() const {
  // A switch that was never stored reads as on; a stored value other than 1 reads as off.
  return StoredSettings::GetInt(AUDIO_EFFECTS_KEY, TRUE) == TRUE;
}

bool GameOptions::isBackgroundMusicOn() const {
  return StoredSettings::GetInt(BACKGROUND_MUSIC_KEY, TRUE) == TRUE;
}

bool GameOptions::isMatchRequestOn() const {
  const auto option = Options.find(MATCH_REQUEST_KEY);
  // A missing entry counts as on. Looking it up with `[]` would add the key with a 0, which reads
  // as off.
  return option == Options.end() || option->second == TRUE;
}

bool GameOptions::isNotificationOn() const {
  return StoredSettings::GetInt(ForThisPlayer(SYSTEM_NOTIFICATION_KEY), TRUE) == TRUE;
}

bool GameOptions::ContinuousDropMode() const {
  return StoredSettings::GetInt(INPUT_DROP_MODE_STRING, FALSE) == TRUE;
}

ColorBlindMode GameOptions::ColorBlindMode() const {
  const tarvo::ColorBlindMode stored{StoredSettings::GetInt(ForThisPlayer(COLOR_BLIND_MODE_KEY))};
  // Any stored number but `RedGreen` falls back to `Default`. A mode added to the enum must be let
  // through here too, or it would be saved and then read back as `Default`.
  return stored == ColorBlindMode::RedGreen ? stored : ColorBlindMode::Default;
}

void GameOptions::SetAudioEffect(bool value) {
  SetSharedSwitch(AUDIO_EFFECTS_KEY, value);
}

void GameOptions::SetBackgroundMusic(bool value) {
  SetSharedSwitch(BACKGROUND_MUSIC_KEY, value);
}

void GameOptions::SetSharedSwitch(const char* key, bool value) {
  // The getters read the stored setting and `ApplyOptions` reads the map, so both are written to
  // keep them in step.
  Options[key] = value ? TRUE : FALSE;
  StoredSettings::SetInt(key, Options[key]);
}

void GameOptions::SetMatchRequest(bool value) {
  // Changes the map only; this call does not itself send anything to the backend.
  Options[MATCH_REQUEST_KEY] = value ? TRUE : FALSE;
}

void GameOptions::SetNotification(bool value) {
  StoredSettings::SetInt(ForThisPlayer(SYSTEM_NOTIFICATION_KEY), value ? TRUE : FALSE);
}

void GameOptions::SetContinuousDropMode(bool value) {
  StoredSettings::SetInt(INPUT_DROP_MODE_STRING, value ? TRUE : FALSE);
}

void GameOptions::SetColorBlindMode(tarvo::ColorBlindMode mode) {
  // Stored first, so that the hook and the event's subscribers get the new mode when they ask
  // `ColorBlindMode`.
  StoredSettings::SetInt(ForThisPlayer(COLOR_BLIND_MODE_KEY), static_cast<int>(mode));
  if (RecacheColorBlindAssets) RecacheColorBlindAssets();
  OnColorBlindModeChanged.Raise();
}

float GameOptions::InputSwipeSensitivity() const {
  return StoredSettings::GetFloat(ForThisPlayer(INPUT_SWIPE_SENSITIVITY_KEY),
                                  GameData::TouchInput().SwipeSensitivity);
}

float GameOptions::InputDropSensitivityX() const {
  return StoredSettings::GetFloat(ForThisPlayer(INPUT_DROP_SENSITIVITY_X_KEY),
                                  GameData::TouchInput().ActiveGemDropDeltaX);
}

float GameOptions::InputDropSensitivityY() const {
  return StoredSettings::GetFloat(ForThisPlayer(INPUT_DROP_SENSITIVITY_Y_KEY),
                                  GameData::TouchInput().ActiveGemDropDeltaY);
}

float GameOptions::InputSnapPadding() const {
  return StoredSettings::GetFloat(ForThisPlayer(INPUT_DRAG_PADDING_KEY),
                                  GameData::TouchInput().SnapThreshold);
}

void GameOptions::SetInputSwipeSensitivity(float value) {
  PassToTheInput(TouchSetting::SwipeSensitivity, value);
  StoredSettings::SetFloat(ForThisPlayer(INPUT_SWIPE_SENSITIVITY_KEY), value);
}

void GameOptions::SetInputDropSensitivityX(float value) {
  PassToTheInput(TouchSetting::DropSensitivityX, value);
  StoredSettings::SetFloat(ForThisPlayer(INPUT_DROP_SENSITIVITY_X_KEY), value);
}

void GameOptions::SetInputDropSensitivityY(float value) {
  PassToTheInput(TouchSetting::DropSensitivityY, value);
  StoredSettings::SetFloat(ForThisPlayer(INPUT_DROP_SENSITIVITY_Y_KEY), value);
}

void GameOptions::SetInputSnapPadding(float value) {
  // The range is enforced on writing, since `InputSnapPadding` returns what is stored as it is.
  // The input and the store get the same clamped value: 1.4 becomes 1 in both.
  PassToTheInput(TouchSetting::SnapPadding, Clamp01(value));
  StoredSettings::SetFloat(ForThisPlayer(INPUT_DRAG_PADDING_KEY), Clamp01(value));
}

void GameOptions::ResetSensitivity() {
  const auto& defaults = GameData::TouchInput();
  // Uses the setters so that the board's input receives each default too. The defaults are stored
  // as the player's own values, which the getters then prefer to the title data.
  SetInputSwipeSensitivity(defaults.SwipeSensitivity);
  SetInputSnapPadding(defaults.SnapThreshold);
  SetInputDropSensitivityX(defaults.ActiveGemDropDeltaX);
  SetInputDropSensitivityY(defaults.ActiveGemDropDeltaY);
}

void GameOptions::ApplyOptions() {
  // A switch that is absent leaves the sound as it is. The test also keeps `[]` from adding a 0,
  // which would read as off.
  if (Options.contains(AUDIO_EFFECTS_KEY))
    AudioManager::instance()->ToggleSFX(Options[AUDIO_EFFECTS_KEY] == TRUE);
  if (Options.contains(BACKGROUND_MUSIC_KEY))
    AudioManager::instance()->ToggleMusic(Options[BACKGROUND_MUSIC_KEY] == TRUE);
}

}  // namespace tarvo
