/*
 * Renders a melody by driving FluidSynth in step with the recording's length. Play turns notes
 * into key changes sorted by frame, renders sound up to each change and only then applies it, so a
 * strike lands on its own frame. ChannelOf gives an instrument its channel on first use. The
 * synthesizer lives on between calls, so Play has to silence what it started.
 */
#include "pack/score/sampler.h"

#include <fluidsynth.h>

#include <algorithm>
#include <mutex>
#include <random>
#include <tuple>

namespace tarvo {
namespace {

// Also the number of different instruments that one sampler can play, since none gives its channel
// back.
constexpr int CHANNELS = 32;
constexpr int DRUM_BANK = 128;
constexpr int MAX_VELOCITY = 127;
constexpr double LONGEST_TAIL_SECONDS = 4;

// No player strikes twice alike.
constexpr int VELOCITY_SPREAD = 9;

// Ordered by frame, then velocity: when a key is let go and struck again on the same frame, the
// release comes first and does not cut off the new note.
struct KeyChange {
  size_t Frame;
  int Velocity;  // 0 lets go, and sorts first.
  int Key;

  auto operator<=>(const KeyChange&) const = default;
};

std::vector<KeyChange> KeyChanges(const Melody& melody) {
  // Starts from the same seed each time, so a melody gets the same velocities in every conversion.
  std::minstd_rand random;
  std::vector<KeyChange> changes;
  for (const Note& note : melody.Notes) {
    // A strength of 0.8 gives 101, less 0 to 8.
    const int velocity = static_cast<int>(note.Strength * MAX_VELOCITY) - random() % VELOCITY_SPREAD;
    changes.push_back({FramesIn(note.Start), velocity, note.Key});
    // Drums are not let go, so a hit rings out by itself.
    if (melody.Player.Kind != Instrument::Family::Drums) {
      changes.push_back({FramesIn(note.Start + note.Length), 0, note.Key});
    }
  }
  std::ranges::sort(changes);
  return changes;
}

}  // namespace

// The synthesizer uses the settings until it is deleted. As the later member, Synth is destroyed
// first.
struct Sampler::Synthesizer {
  std::unique_ptr<fluid_settings_t, decltype(&delete_fluid_settings)> Settings{new_fluid_settings(),
                                                                               delete_fluid_settings};
  std::unique_ptr<fluid_synth_t, decltype(&delete_fluid_synth)> Synth{nullptr, delete_fluid_synth};
  int Font = FLUID_FAILED;
};

Sampler::Sampler() : synthesizer(std::make_unique<Synthesizer>()) {
  fluid_settings_t* settings = synthesizer->Settings.get();
  // The settings have to be in place before the synthesizer is created from them.
  fluid_settings_setnum(settings, "synth.sample-rate", SAMPLE_RATE);
  fluid_settings_setint(settings, "synth.midi-channels", CHANNELS);
  fluid_settings_setint(settings, "synth.dynamic-sample-loading", 1);
  fluid_settings_setint(settings, "synth.lock-memory", 0);
  fluid_settings_setint(settings, "synth.reverb.active", 0);
  fluid_settings_setint(settings, "synth.chorus.active", 0);

  {
    // The first synthesizer fills the library's shared tables, and the library lets a second one read them
    // early.
    static std::mutex firstUse;
    const std::lock_guard lock(firstUse);
    synthesizer->Synth.reset(new_fluid_synth(settings));
  }
  // Font stays FLUID_FAILED when there is no synthesizer, so one check covers both failures.
  if (synthesizer->Synth) synthesizer->Font = fluid_synth_sfload(synthesizer->Synth.get(), SOUND_FONT, false);
  if (synthesizer->Font == FLUID_FAILED) throw std::runtime_error(fmt::format("cannot load {}", SOUND_FONT));
}

Sampler::~Sampler() = default;

Recording Sampler::Play(const Melody& melody) {
  fluid_synth_t* synth = synthesizer->Synth.get();
  const int channel = ChannelOf(melody.Player);

  Recording recording;
  for (const auto& [frame, velocity, key] : KeyChanges(melody)) {
    RenderUpTo(recording, frame);
    // Velocity 0 means note-off in MIDI, so releases go through the same call.
    fluid_synth_noteon(synth, channel, key, velocity);
  }
  const size_t end = recording.Frames.size() + FramesIn(LONGEST_TAIL_SECONDS);
  RenderUpTo(recording, end);

  // Let what still rings end off the record, so that the next part starts in silence.
  fluid_synth_all_sounds_off(synth, channel);
  Recording discarded;
  RenderUpTo(discarded, FramesIn(0.01));
  return recording;
}

int Sampler::ChannelOf(const Instrument& instrument) {
  // A name's position is its channel number. Only views are kept, so the names must outlive the
  // sampler.
  const int channel = static_cast<int>(std::ranges::find(channels, instrument.Name) - channels.begin());
  if (channel < std::ssize(channels)) return channel;

  channels.push_back(instrument.Name);
  const int bank = instrument.Kind == Instrument::Family::Drums ? DRUM_BANK : 0;
  if (fluid_synth_program_select(synthesizer->Synth.get(), channel, synthesizer->Font, bank,
                                 instrument.Program) != FLUID_OK) {
    throw std::runtime_error(fmt::format("the sound font has no {}", instrument.Name));
  }
  return channel;
}

void Sampler::RenderUpTo(Recording& recording, size_t frame) {
  const size_t start = recording.Frames.size();
  // Changes on the same frame leave nothing to render between them.
  if (frame <= start) return;
  recording.Extend(frame);
  // Taken after Extend, which may move the frames. Left and right go to alternate floats of one
  // buffer, hence the offsets 0 and 1 and the stride of 2.
  float* samples = &recording.Frames[start].x;
  fluid_synth_write_float(synthesizer->Synth.get(), static_cast<int>(frame - start), samples, 0, 2, samples,
                          1, 2);
}

}  // namespace tarvo
