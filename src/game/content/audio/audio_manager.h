#pragma once

#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/audio/mixer.h"
#include "game/shell/singleton.h"

namespace tarvo {

class BytesAsset;
class Package;

/// The game's one way to sound: banks, events addressed by their paths, the music and the player's two
/// switches. An event that no loaded bank has is a warning and makes no sound. Main thread only.
class AudioManager : public LazySingleton<AudioManager> {
 public:
  using Parameters = std::vector<std::pair<std::string, float>>;

  static constexpr const char* DEFAULT_BANKS_BUNDLE = "default_banks";
  static constexpr const char* MASTER_BANK = "Master Bank";
  static constexpr const char* REVERB_BUS = "bus:/Reverb";
  static constexpr const char* UI_BANK = "UI";
  static constexpr const char* MAIN_MENU_BANK = "MainMenu";
  static constexpr const char* INTENSITY_PARAMETER = "Intensity";
  static constexpr float INTENSITY_VALUE = 1;

  // Banks. Loads are counted: a bank stays until it has been unloaded as often.

  /// Loads the built-in master banks and applies the switches.
  void LoadDefaultBanks();
  /// True when the bank is loaded or on its way. Sounds are decoded as they play, so there is nothing to
  /// preload.
  bool LoadBank(const std::string& bankName, const std::string& bundleName, bool preloadSamples = false);
  void LoadBanksInBundle(const std::string& bundleName);
  void LoadBanksInBundle(const std::shared_ptr<Package>& bundle);
  void UnloadBank(const std::string& bankName);
  /// The package must be loaded: its contents say which banks are meant.
  void UnloadBanksInBundle(const std::string& bundleName);
  /// All but the master banks.
  void UnloadAllBanks();
  /// A bank that a character's definition names, which `UnloadCharacterBanks` unloads again.
  void LoadCharacterBank(const std::string& bankName, const std::string& bundleName);
  void UnloadCharacterBanks();

  bool IsBankLoaded(const std::string& bankName) const;
  bool AreBanksLoaded(const std::vector<std::string>& bankNames) const;
  bool AnyBanksLoading() const { return numBundlesLoading > 0; }

  // Switches

  /// The two switches are kept with the player's options, which sit above the sound and fill these in
  /// (`GameOptions`). Unset, both read as on and a change is not kept.
  enum class Switch { SFX, Music };
  static inline bool (*IsSwitchOn)(Switch which) = nullptr;
  static inline void (*KeepSwitch)(Switch which, bool isOn) = nullptr;

  bool IsSFXOn() const;
  bool IsMusicOn() const;
  void ToggleSFX(bool isAudioEffectOn);
  void ToggleMusic(bool isAudioEffectOn);
  void InitializeBuses(bool disableReverb);

  // Events

  void PlayOneShot(std::string_view eventName, const Parameters& parameters = {});
  /// An empty handle for an empty or unknown path.
  EventInstance CreateEventInstanceAndPlay(std::string_view eventName, const Parameters& parameters = {});
  EventInstance PlayLoopingEvent(std::string_view eventName) { return CreateEventInstanceAndPlay(eventName); }
  void StopLoopingEvent(EventInstance instance) { instance.Stop(EventInstance::StopMode::Immediate); }

  // Music

  void PlayMusic(const std::string& eventName, const Parameters& parameters = {});
  void StopAllMusic();
  /// Turns up the intensity of that piece, if it is playing.
  void ApplyParametersToMusic(const std::string& eventName);
  /// Loads the package's banks and then changes over to the piece. Asking for the current piece does nothing.
  Routine LoadMusic(std::string eventName, std::string bundleName, bool play = true);
  /// Stops the music and, once it has faded, unloads the banks of `bundleName`, which may be empty.
  Routine FadeOutCurrentMusic(std::string eventName, std::string bundleName);

  void AddListener();
  void RemoveListener();

 private:
  void OnDisable() override;

  bool LoadBuiltInBank(const std::string& bankName);
  void LoadBankFrom(const std::string& bankName, const BytesAsset& asset);

  std::string currentMusicPlaying;
  std::string currentMusicBundleLoaded;
  std::vector<std::string> loadedCharBanks;
  std::vector<std::string> loadedBanks;
  std::map<std::string, EventInstance> musicInstances;
  int numBundlesLoading = 0;

  /// The packages whose banks go when their music has faded, each with the number of that fade.
  std::map<std::string, int> fadingBundles;
  int fadeCount = 0;
};

}  // namespace tarvo
