// The sound system: loaded banks, buses and playing events. The game calls it on the main thread and the
// AudioDevice calls Mix on its own; with no device nothing is mixed and everything else works the same.
#pragma once

#include <glm/glm.hpp>

#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <random>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/reverb.h"
#include "engine/audio/voice.h"

namespace tarvo {

class Mixer;

/// No loaded bank has an event of the path that was asked for.
class EventNotFoundError : public std::runtime_error {
 public:
  /// How its message begins.
  static constexpr std::string_view MESSAGE_START = "No loaded sound bank has the event";

  explicit EventNotFoundError(std::string_view path);
};

/// A handle of one event, which can be started and stopped any number of times. Copies share it.
/// An empty handle does nothing. It must not outlive its mixer.
class EventInstance {
 public:
  enum class StopMode { AllowFadeOut, Immediate };

  EventInstance() = default;

  bool IsValid() const { return state != nullptr; }

  /// Started, and neither stopped nor over.
  bool IsPlaying() const;
  bool IsLooping() const { return state && state->Loops; }

  void SetParameter(std::string_view name, float value);

  /// Plays from the beginning. Does nothing while the event's bank is unloaded.
  void Start();
  void Stop(StopMode mode);

  /// Empties this handle. The sound plays on to its end.
  void Release() { state.reset(); }

 private:
  friend class Mixer;

  struct State {
    Mixer& Owner;
    std::string Path;
    bool Loops;
    SoundParameters Parameters{};
    std::weak_ptr<Voice> Playing{};
  };

  std::shared_ptr<State> state;
};

class Mixer {
 public:
  /// The most events that sound at once. One more cuts off the oldest that is not a loop.
  static constexpr size_t MAX_VOICES = 32;

  /// The bus that carries the room's answer to every event's reverb send.
  static constexpr std::string_view REVERB_BUS = "bus:/Reverb";

  /// Loads are counted by name: a bank stays until it has been unloaded as often. Its sounds stay compressed
  /// and are decoded as they play. Throws AssetError for a damaged bank.
  void LoadBank(const std::string& name, std::string_view bytes);

  /// Loads the built-in bank of that name. Throws AssetError when there is none.
  void LoadBuiltInBank(const std::string& name);

  /// The last unload cuts off the bank's sounds. A bank that is not loaded is ignored.
  void UnloadBank(std::string_view name);
  bool IsBankLoaded(std::string_view name) const;
  /// The bytes that the loaded banks' compressed sounds and the mixing buffers hold now.
  std::size_t AllocatedBytes() const;

  /// Buses are declared by banks. The setters ignore a bus that is unknown.
  bool HasBus(std::string_view path) const;
  bool IsBusMuted(std::string_view path) const;

  /// Events on a muted bus play on unheard; on a paused bus they wait.
  void SetBusMuted(std::string_view path, bool muted);
  void SetBusPaused(std::string_view path, bool paused);

  /// Throws EventNotFoundError.
  EventInstance CreateInstance(std::string_view path);

  /// The paths of the events that are playing, oldest first.
  std::vector<std::string> PlayingEvents() const;

  /// The bytes of sound that the loaded banks hold.
  size_t MemoryInUse() const;

  /// Overwrites `frames` with the next stretch of everything that plays, within -1 to 1.
  void Mix(std::span<glm::vec2> frames);

 private:
  friend class EventInstance;

  struct LoadedBank {
    std::shared_ptr<const SoundBank> Bank;
    int Loads = 0;
  };

  struct Bus {
    bool Muted = false;
    bool Paused = false;
  };

  std::shared_ptr<const SoundEvent> FindEvent(std::string_view path) const;
  std::shared_ptr<Voice> StartVoice(std::string_view path, const SoundParameters& parameters);
  void MakeRoom(size_t limit, const std::function<bool(const Voice&)>& counts);
  void RemoveEndedVoices();
  Bus BusState(std::string_view path) const;
  void Limit(std::span<glm::vec2> frames);

  mutable std::mutex mutex;
  std::map<std::string, LoadedBank, std::less<>> banks;
  std::map<std::string, Bus, std::less<>> buses;
  std::vector<std::shared_ptr<Voice>> voices;
  std::minstd_rand detuning;
  Reverb reverb;
  float limiterGain = 1;
  std::vector<glm::vec2> voiceFrames;
  std::vector<float> reverbSend;
};

}  // namespace tarvo
