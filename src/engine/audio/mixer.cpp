/*
 * Turns started events into voices and sums those voices into stereo frames. A handle holds a
 * path, its parameters and a weak pointer, while the mixer's list owns the voice, so a handle
 * simply finds nothing once its voice is removed. One mutex guards banks, buses and voices between
 * the game's calls and Mix. It is not recursive: the private helpers run with it already held and
 * must not call a public method that locks.
 */
#include "engine/audio/mixer.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

#include "engine/assets/resources.h"
#include "engine/assets/text_asset.h"

namespace tarvo {
namespace {

constexpr float SEMITONES_PER_OCTAVE = 12;
constexpr float LIMITER_CEILING = 0.97f;
// The gain climbs by 4 per second, so a mix turned down to 0.5 is back at 1 after an eighth of a
// second.
constexpr float LIMITER_RECOVERY_PER_FRAME = 4.f / SAMPLE_RATE;

}  // namespace

EventNotFoundError::EventNotFoundError(std::string_view path)
    : std::runtime_error(fmt::format("{} \"{}\"", MESSAGE_START, path)) {}

bool EventInstance::IsPlaying() const {
  if (!state) return false;
  const std::lock_guard lock(state->Owner.mutex);
  const auto voice = state->Playing.lock();
  return voice && !voice->IsStopping();
}

void EventInstance::SetParameter(std::string_view name, float value) {
  if (!state) return;
  const std::lock_guard lock(state->Owner.mutex);
  state->Parameters[std::string(name)] = value;
  // The handle keeps its own copy for later starts; a voice that is sounding gets the whole set
  // and glides to it in Render.
  if (const auto voice = state->Playing.lock()) voice->Parameters = state->Parameters;
}

void EventInstance::Start() {
  if (!state) return;
  // Comes before the lock because Stop takes the same mutex, and locking it twice on one thread
  // would hang.
  Stop(StopMode::Immediate);
  const std::lock_guard lock(state->Owner.mutex);
  state->Playing = state->Owner.StartVoice(state->Path, state->Parameters);
}

void EventInstance::Stop(StopMode mode) {
  if (!state) return;
  const std::lock_guard lock(state->Owner.mutex);
  if (const auto voice = state->Playing.lock()) {
    voice->Stop(mode == StopMode::Immediate ? 0 : voice->Event().FadeOutSeconds);
  }
  // A voice stopped before its first Render has ended already. Removing it here keeps the list
  // short even when no device calls Mix.
  state->Owner.RemoveEndedVoices();
}

void Mixer::LoadBank(const std::string& name, std::string_view bytes) {
  // Only this thread changes `banks`, so the bank is read without holding up the sound device.
  auto bank = IsBankLoaded(name) ? nullptr : std::make_shared<const SoundBank>(SoundBank::Read(bytes));

  // Reading is finished by now, so a damaged bank throws before any entry or count exists for it.
  const std::lock_guard lock(mutex);
  LoadedBank& loaded = banks[name];
  // Only the first load finds 0 and goes on. Later loads leave here, where `bank` is null and must
  // not replace the stored one.
  if (loaded.Loads++ > 0) return;
  loaded.Bank = std::move(bank);
  // A bus that is already known keeps its muted and paused state. Unloading removes no bus, so
  // that state also outlasts the bank.
  for (const std::string& bus : loaded.Bank->Buses)
    buses.try_emplace(bus);
}

void Mixer::LoadBuiltInBank(const std::string& name) {
  LoadBank(name, Resources::Require<BytesAsset>(name)->Bytes);
}

void Mixer::UnloadBank(std::string_view name) {
  const std::lock_guard lock(mutex);
  const auto loaded = banks.find(name);
  // With two loads the first unload counts down to 1 and returns; the second reaches 0 and goes
  // on. An unknown name leaves before the count is touched.
  if (loaded == banks.end() || --loaded->second.Loads > 0) return;

  for (const SoundEvent& event : loaded->second.Bank->Events) {
    for (const auto& voice : voices) {
      // Events are compared by address, so a voice from another bank with an equal path is left
      // alone.
      if (&voice->Event() == &event) voice->Stop(0);
    }
  }
  RemoveEndedVoices();
  // Voices still in their short fade share ownership of the bank, so its compressed bytes stay
  // valid until they end.
  banks.erase(loaded);
}

bool Mixer::IsBankLoaded(std::string_view name) const {
  const std::lock_guard lock(mutex);
  return banks.contains(name);
}

std::size_t Mixer::AllocatedBytes() const {
  const std::lock_guard lock(mutex);
  std::size_t size = (voiceFrames.capacity() * sizeof(glm::vec2)) + (reverbSend.capacity() * sizeof(float));
  for (const auto& [name, loaded] : banks) {
    for (const SoundEvent& event : loaded.Bank->Events) {
      for (const SoundLayer& layer : event.Layers)
        size += layer.Ogg.size();
    }
  }
  return size;
}

bool Mixer::HasBus(std::string_view path) const {
  const std::lock_guard lock(mutex);
  return buses.contains(path);
}

bool Mixer::IsBusMuted(std::string_view path) const {
  const std::lock_guard lock(mutex);
  return BusState(path).Muted;
}

void Mixer::SetBusMuted(std::string_view path, bool muted) {
  const std::lock_guard lock(mutex);
  if (const auto bus = buses.find(path); bus != buses.end()) bus->second.Muted = muted;
}

void Mixer::SetBusPaused(std::string_view path, bool paused) {
  const std::lock_guard lock(mutex);
  if (const auto bus = buses.find(path); bus != buses.end()) bus->second.Paused = paused;
}

EventInstance Mixer::CreateInstance(std::string_view path) {
  const std::lock_guard lock(mutex);
  const auto event = FindEvent(path);
  if (!event) throw EventNotFoundError(path);
  EventInstance instance;
  instance.state =
      std::make_shared<EventInstance::State>(EventInstance::State{*this, event->Path, event->Loops});
  return instance;
}

std::vector<std::string> Mixer::PlayingEvents() const {
  const std::lock_guard lock(mutex);
  std::vector<std::string> paths;
  for (const auto& voice : voices) {
    if (!voice->IsStopping()) paths.push_back(voice->Event().Path);
  }
  return paths;
}

size_t Mixer::MemoryInUse() const {
  const std::lock_guard lock(mutex);
  size_t bytes = 0;
  for (const auto& [name, loaded] : banks) {
    for (const SoundEvent& event : loaded.Bank->Events) {
      for (const SoundLayer& layer : event.Layers)
        bytes += layer.Ogg.size();
    }
  }
  return bytes;
}

void Mixer::Mix(std::span<glm::vec2> frames) {
  const std::lock_guard lock(mutex);
  std::ranges::fill(frames, glm::vec2(0));
  // The buffers are members so that their memory is reused from call to call. Old contents may
  // stay in this one because Render overwrites it; the send is summed into and has to start at
  // zero.
  voiceFrames.resize(frames.size());
  reverbSend.assign(frames.size(), 0);

  for (const auto& voice : voices) {
    const Bus bus = BusState(voice->Event().Bus);
    // Skipping Render holds a paused voice at its position. A stopping one is still rendered,
    // unheard, so that its fade can run out and it can be removed.
    if (bus.Paused && !voice->IsStopping()) continue;
    voice->Render(voiceFrames);
    if (bus.Muted || bus.Paused) continue;
    for (size_t i = 0; i < frames.size(); ++i) {
      frames[i] += voiceFrames[i];
      // The room takes one channel: left 0.2 and right 0.4 with a send of 0.5 add 0.3.
      reverbSend[i] += (voiceFrames[i].x + voiceFrames[i].y) * voice->Event().ReverbSend;
    }
  }
  RemoveEndedVoices();

  // The room runs even when no voice is left, which lets its tail ring out.
  if (const Bus bus = BusState(REVERB_BUS); !bus.Paused && !bus.Muted) {
    for (size_t i = 0; i < frames.size(); ++i)
      frames[i] += reverb.Process(reverbSend[i]);
  }
  Limit(frames);
}

std::shared_ptr<const SoundEvent> Mixer::FindEvent(std::string_view path) const {
  for (const auto& [name, loaded] : banks) {
    const auto event = std::ranges::find(loaded.Bank->Events, path, &SoundEvent::Path);
    // The returned pointer addresses the event but shares ownership of the whole bank. If two
    // banks have the same path, the one whose name sorts first wins.
    if (event != loaded.Bank->Events.end()) return {loaded.Bank, &*event};
  }
  return nullptr;
}

std::shared_ptr<Voice> Mixer::StartVoice(std::string_view path, const SoundParameters& parameters) {
  auto event = FindEvent(path);
  if (!event) return nullptr;
  // The event's own limit goes first, since it may free the place that the overall limit needs.
  // With 32 voices sounding and this event at its limit, only one is cut off.
  MakeRoom(event->MaxVoices, [&](const Voice& voice) { return &voice.Event() == event.get(); });
  MakeRoom(MAX_VOICES, [](const Voice&) { return true; });

  const float semitones = std::uniform_real_distribution<float>(-1, 1)(detuning) * event->PitchSpread;
  // A spread of 2 and a draw of 0.5 give one semitone, a speed of 2^(1/12) or about 1.06.
  const float speed = std::exp2(semitones / SEMITONES_PER_OCTAVE);
  return voices.emplace_back(std::make_shared<Voice>(std::move(event), parameters, speed));
}

void Mixer::MakeRoom(size_t limit, const std::function<bool(const Voice&)>& counts) {
  size_t sounding = 0;
  Voice* victim = nullptr;
  for (const auto& voice : voices) {
    if (voice->IsStopping() || !counts(*voice)) continue;
    ++sounding;
    // Voices are in starting order, so the first match is the oldest. It gives way only if it
    // loops and a later one does not: from loop A, shot B and shot C the victim is B. A loop is
    // cut off only when all that count are loops.
    if (!victim || (victim->Event().Loops && !voice->Event().Loops)) victim = voice.get();
  }
  // Stops one voice at most. It may fade for a few milliseconds more, but no longer counts towards
  // a limit.
  if (victim && sounding >= limit) victim->Stop(0);
  RemoveEndedVoices();
}

void Mixer::RemoveEndedVoices() {
  std::erase_if(voices, [](const auto& voice) { return voice->HasEnded(); });
}

Mixer::Bus Mixer::BusState(std::string_view path) const {
  const auto bus = buses.find(path);
  return bus == buses.end() ? Bus{} : bus->second;
}

// A long chain sets off many sounds at once: turn the whole mix down for a moment rather than let it clip.
void Mixer::Limit(std::span<glm::vec2> frames) {
  for (glm::vec2& frame : frames) {
    // The ceiling as the smallest peak keeps the quotient below at 1 or less and avoids dividing
    // by zero in silence.
    const float peak = std::max({std::abs(frame.x), std::abs(frame.y), LIMITER_CEILING});
    // The gain drops at once and recovers slowly: a peak of 1.94 forces 0.5 on that very frame.
    // Both channels share it, which keeps the stereo balance.
    limiterGain = std::min(limiterGain + LIMITER_RECOVERY_PER_FRAME, LIMITER_CEILING / peak);
    frame *= limiterGain;
  }
}

}  // namespace tarvo
