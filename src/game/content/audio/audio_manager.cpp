/*
 * Plays events through the mixer, applies the player's two switches and changes from one piece of
 * music to the next. `LoadMusic` brings in the banks of the new piece, waits for them, starts
 * `FadeOutCurrentMusic` for the old piece and then plays the new one. The old banks go only after
 * the fade, and stay if their package has been asked for again by then. `musicInstances` holds the
 * started pieces by event path, while `fadingBundles` and `fadeCount` tell one fade from another.
 */
#include "game/content/audio/audio_manager.h"

#include "base/log.h"
#include "engine/audio/audio.h"
#include "engine/audio/audio_emitter.h"
#include "game/shell/controls/ui_sound.h"
#include "game/shell/screens/scene_loader.h"

namespace tarvo {
namespace {

const RegisterComponent<AudioManager> REGISTRATION("AudioManager");

constexpr const char* SFX_BUS = "bus:/SFX_Master";
constexpr const char* MUSIC_BUS = "bus:/Music";
constexpr float MUSIC_FADE_SECONDS = 1;

// Fills the two hooks during static initialisation. The lambdas ask for the manager only when they
// are called, so it need not exist yet.
[[maybe_unused]] const bool SOUNDS_THE_SHELL = [] {
  UISound::Player = [](std::string_view eventName) { AudioManager::instance()->PlayOneShot(eventName); };
  SceneLoader::AreBanksLoading = [] { return AudioManager::instance()->AnyBanksLoading(); };
  return true;
}();

}  // namespace

bool AudioManager::IsSFXOn() const {
  return !IsSwitchOn || IsSwitchOn(Switch::SFX);
}

bool AudioManager::IsMusicOn() const {
  return !IsSwitchOn || IsSwitchOn(Switch::Music);
}

void AudioManager::ToggleSFX(bool isAudioEffectOn) {
  if (KeepSwitch) KeepSwitch(Switch::SFX, isAudioEffectOn);
  Audio::GetMixer().SetBusMuted(SFX_BUS, !isAudioEffectOn);
}

void AudioManager::ToggleMusic(bool isAudioEffectOn) {
  if (KeepSwitch) KeepSwitch(Switch::Music, isAudioEffectOn);
  Audio::GetMixer().SetBusMuted(MUSIC_BUS, !isAudioEffectOn);
}

void AudioManager::InitializeBuses(bool disableReverb) {
  Audio::GetMixer().SetBusPaused(REVERB_BUS, disableReverb);
}

void AudioManager::PlayOneShot(std::string_view eventName, const Parameters& parameters) {
  // The caller gets no handle, so a sound started here can't be stopped or changed later.
  CreateEventInstanceAndPlay(eventName, parameters).Release();
}

EventInstance AudioManager::CreateEventInstanceAndPlay(std::string_view eventName,
                                                       const Parameters& parameters) {
  if (eventName.empty()) return {};
  EventInstance event;
  try {
    event = Audio::GetMixer().CreateInstance(eventName);
  } catch (const EventNotFoundError& error) {
    Log::Warning("{}", error.what());
    return {};
  }
  // Set before the start, so that the event has its parameters from its first moment.
  for (const auto& [name, value] : parameters) {
    event.SetParameter(name, value);
  }
  event.Start();
  return event;
}

void AudioManager::PlayMusic(const std::string& eventName, const Parameters& parameters) {
  const EventInstance music = CreateEventInstanceAndPlay(eventName, parameters);
  // An unknown or empty path leaves the music that is playing, and its record, as they were.
  if (!music.IsValid()) return;
  // Without its handle, an earlier run of the same piece could never be stopped.
  std::exchange(musicInstances[eventName], music).Stop(EventInstance::StopMode::AllowFadeOut);
  currentMusicPlaying = eventName;
}

void AudioManager::StopAllMusic() {
  for (auto& [path, music] : musicInstances) {
    music.Stop(EventInstance::StopMode::AllowFadeOut);
  }
  musicInstances.clear();
}

void AudioManager::ApplyParametersToMusic(const std::string& eventName) {
  const auto music = musicInstances.find(eventName);
  // Looks the piece up with `find`, since `[]` would add an empty entry for one that isn't there.
  if (music != musicInstances.end()) music->second.SetParameter(INTENSITY_PARAMETER, INTENSITY_VALUE);
}

Routine AudioManager::LoadMusic(std::string eventName, std::string bundleName, bool play) {
  if (eventName.empty() || eventName == currentMusicPlaying) co_return;
  // Going back to a piece that is still fading keeps the banks that were about to go.
  if (bundleName != currentMusicBundleLoaded && !fadingBundles.erase(bundleName)) {
    LoadBanksInBundle(bundleName);
    // Waits for every bank load under way, not just those of this package.
    co_await While([this] { return AnyBanksLoading(); });
  }
  const std::string previous = std::exchange(currentMusicBundleLoaded, bundleName);
  // The fade must stop the old pieces before `PlayMusic` adds the new one, because `StopAllMusic`
  // stops whatever the map holds. Staying within one package passes an empty name, which keeps its
  // banks.
  StartRoutine(FadeOutCurrentMusic(eventName, previous == bundleName ? "" : previous));
  if (play) PlayMusic(eventName);
}

Routine AudioManager::FadeOutCurrentMusic(std::string /*eventName*/, std::string bundleName) {
  StopAllMusic();
  const int fade = ++fadeCount;
  if (!bundleName.empty()) fadingBundles[bundleName] = fade;
  co_await Seconds(MUSIC_FADE_SECONDS);
  // Say a package fades as number 1, is taken up again, and later fades as number 3. The first
  // wait then finds 3 and leaves the banks to the later one. An empty name is never recorded, so
  // it unloads nothing.
  const auto fading = fadingBundles.find(bundleName);
  if (fading != fadingBundles.end() && fading->second == fade) UnloadBanksInBundle(bundleName);
}

void AudioManager::AddListener() {
  GetNode().GetOrAdd<AudioListener>();
}

void AudioManager::RemoveListener() {
  if (auto* listener = Get<AudioListener>()) listener->RemoveFromNode();
}

}  // namespace tarvo
