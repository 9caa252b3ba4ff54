/*
 * Plays events from the game's sound banks and judges what the mixer makes of them. The tests
 * start an event, pull mixed frames out through Listen, and compare the highest sample with a
 * bound or ask the mixer which events still play. Pulling frames is what moves an event forward
 * here, so a stretch that is of no interest must still be mixed and dropped. The last two tests
 * deal with opening a device, and the last one lets that device do the pulling.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

#include "base/log.h"
#include "engine/assets/resources.h"
#include "engine/assets/text_asset.h"
#include "engine/audio/audio.h"
#include "engine/audio/audio_emitter.h"
#include "support/engine_test.h"

namespace tarvo {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;
using enum EventInstance::StopMode;

constexpr const char* CLICK = "event:/UI/UI_ButtonPress_Generic";
constexpr const char* TALLY = "event:/UI/UI_PointTally";
constexpr const char* FANFARE = "event:/UI/UI_ShowScreen_RankUp";
constexpr const char* MUSIC = "event:/Music/MUS_Arena_01";
constexpr const char* EFFECTS_BUS = "bus:/SFX_Master";
// Stands in for zero, so that a tiny numerical residue still counts as silence.
constexpr float SILENT = 1e-6f;

class Sound : public EngineTest {
 protected:
  Sound() : EngineTest({.Content = true}) {
    Load("Master Bank.strings");
    Load("Master Bank");
    Load("packages/default_banks/UI");
    Load("packages/arena_01_extra/Arena_01");
    // A running reverb would go on ringing after an event has ended and spoil the checks for
    // silence. The test of muted and paused buses turns it back on.
    mixer.SetBusPaused(Mixer::REVERB_BUS, true);
  }

  void Load(const std::string& bank) { mixer.LoadBank(bank, Resources::Require<BytesAsset>(bank)->Bytes); }

  // Dropping the returned handle does not stop the event: the flood test below relies on that.
  EventInstance Play(std::string_view path) {
    EventInstance instance = mixer.CreateInstance(path);
    instance.Start();
    return instance;
  }

  std::vector<glm::vec2> Listen(double seconds) {
    std::vector<glm::vec2> frames(static_cast<size_t>(seconds * SAMPLE_RATE));
    mixer.Mix(frames);
    return frames;
  }

  float PeakOver(double seconds) {
    float peak = 0;
    for (const glm::vec2 frame : Listen(seconds))
      peak = std::max({peak, std::abs(frame.x), std::abs(frame.y)});
    return peak;
  }

  // Set after the EngineTest base is built and before the constructor's body runs, which is why
  // Load can use it there.
  Mixer& mixer = Audio::GetMixer();
};

TEST_F(Sound, AReleasedEventPlaysToItsEndAndALoopUntilItIsStopped) {
  Play(CLICK).Release();
  EXPECT_GT(PeakOver(1), 0.05f);
  EXPECT_THAT(mixer.PlayingEvents(), IsEmpty());

  EventInstance tally = Play(TALLY);
  // The second round shows that a stopped instance can be started again.
  for (int round = 0; round < 2; ++round) {
    Listen(5);
    EXPECT_GT(PeakOver(0.1), 0.01f);
    tally.Stop(Immediate);
    EXPECT_FALSE(tally.IsPlaying());
    // The first hundredth of a second after the stop is dropped, so silence is demanded just from
    // there on.
    Listen(0.01);
    EXPECT_LT(PeakOver(0.1), SILENT);
    tally.Start();
  }
}

TEST_F(Sound, MusicFadesOutWithinASecond) {
  EventInstance music = Play(MUSIC);
  Listen(1);
  music.Stop(AllowFadeOut);
  Listen(0.3);
  // This covers 0.3 to 0.5 seconds after the stop, when the fade must still be heard. The check
  // below covers 1.0 to 1.2 seconds.
  EXPECT_GT(PeakOver(0.2), 0.01f);
  Listen(0.5);
  EXPECT_LT(PeakOver(0.2), SILENT);
}

TEST_F(Sound, IntensityBringsInTheDrumsInStep) {
  // Returns the frames from second 2 to second 3, since 0.1 + 1.9 seconds are dropped first. The
  // parameter changes at 0.1, well before the part that is compared.
  const auto thirdSecond = [&](float before, float after) {
    EventInstance music = mixer.CreateInstance(MUSIC);
    music.SetParameter("Intensity", before);
    music.Start();
    Listen(0.1);
    music.SetParameter("Intensity", after);
    Listen(1.9);
    const auto frames = Listen(1);
    music.Stop(Immediate);
    Listen(0.1);
    return frames;
  };
  EXPECT_TRUE(thirdSecond(0, 1) == thirdSecond(1, 1));
  // Without this, the equality above would also hold if the parameter changed nothing.
  EXPECT_FALSE(thirdSecond(0, 1) == thirdSecond(0, 0));
}

TEST_F(Sound, AMutedBusPlaysOnUnheardAndAPausedOneWaits) {
  mixer.SetBusPaused(Mixer::REVERB_BUS, false);
  mixer.SetBusMuted(EFFECTS_BUS, true);
  const EventInstance muted = Play(CLICK);
  EXPECT_LT(PeakOver(1), SILENT) << "nor does it reach the reverb";
  // Muted is not paused: the click has run to its end within the second, unheard.
  EXPECT_FALSE(muted.IsPlaying());

  mixer.SetBusMuted(EFFECTS_BUS, false);
  mixer.SetBusPaused(EFFECTS_BUS, true);
  const EventInstance paused = Play(CLICK);
  EXPECT_LT(PeakOver(1), SILENT);
  mixer.SetBusPaused(EFFECTS_BUS, false);
  // The click was held for a whole second and still sounds from here, so the pause kept its place.
  EXPECT_GT(PeakOver(0.3), 0.05f);
  EXPECT_FALSE(paused.IsPlaying());
  EXPECT_GT(PeakOver(0.1), SILENT) << "the room still rings";
}

TEST_F(Sound, ABankStaysUntilItIsUnloadedAsOftenAsItWasLoaded) {
  const std::string bank = "packages/default_banks/UI";
  // The fixture has loaded this bank once, so the count is now 2. The first unload leaves 1 and
  // the tally plays on, the second ends it, and the third must do no harm.
  Load(bank);
  EventInstance tally = Play(TALLY);
  Listen(0.1);
  mixer.UnloadBank(bank);
  EXPECT_TRUE(tally.IsPlaying());

  mixer.UnloadBank(bank);
  mixer.UnloadBank(bank);
  // The handle outlives its bank, and starting it then has no effect.
  tally.Start();
  EXPECT_FALSE(tally.IsPlaying());
  EXPECT_THROW(mixer.CreateInstance(TALLY), EventNotFoundError);
  Listen(0.1);

  EXPECT_THROW(mixer.LoadBank("broken", "not a bank"), AssetError);
  EXPECT_FALSE(mixer.IsBankLoaded("broken"));
}

TEST_F(Sound, AFloodOfEventsIsCappedSparesTheMusicAndDoesNotClip) {
  const EventInstance music = Play(MUSIC);
  const EventInstance first = Play(FANFARE);
  Play(FANFARE);
  // A second fanfare takes the place of the first, so the list below holds it once.
  EXPECT_FALSE(first.IsPlaying());
  EXPECT_THAT(mixer.PlayingEvents(), ElementsAre(MUSIC, FANFARE));

  // The bank is read a second time just to learn the paths of its events.
  const auto bank = SoundBank::Read(Resources::Require<BytesAsset>("packages/default_banks/UI")->Bytes);
  for (const SoundEvent& event : bank.Events) {
    for (int i = 0; i < 3; ++i)
      Play(event.Path);
  }
  EXPECT_EQ(mixer.PlayingEvents().size(), Mixer::MAX_VOICES);
  EXPECT_TRUE(music.IsPlaying());
  // Many voices together must be loud, above 0.9, yet stay within the full range of 1.
  EXPECT_THAT(PeakOver(1), testing::AllOf(testing::Gt(0.9f), testing::Le(1.f)));
}

TEST_F(Sound, AnEmitterEndsOnlyItsLoopWhenItGoes) {
  Node& node =
      Spawn(fmt::format(R"({{"AudioEmitter": [{{"event": "{}"}}, {{"event": "{}"}}]}})", TALLY, CLICK));
  RunFrames();
  EXPECT_THAT(mixer.PlayingEvents(), ElementsAre(TALLY, CLICK));
  node.Destroy();
  RunFrames();
  EXPECT_THAT(mixer.PlayingEvents(), ElementsAre(CLICK));
}

TEST_F(Sound, WithoutASoundCardOnlyTheGameSpeaksAndOnce) {
  setenv("SDL_AUDIODRIVER", "alsa", 1);
  // A device that no machine has stands for a machine without a sound card.
  setenv("AUDIODEV", "tarvo_no_such_sound_card", 1);
  int warnings = 0;
  const LogListener listener(
      [&](LogLevel level, std::string_view) { warnings += level == LogLevel::Warning; });
  std::fflush(stderr);
  const int terminal = dup(STDERR_FILENO);
  std::FILE* captured = std::tmpfile();
  // The ALSA library prints to standard error by itself, past the game's log, so the descriptor is
  // redirected and not just the log. Flushing before each switch keeps buffered text on its own
  // side.
  dup2(fileno(captured), STDERR_FILENO);
  // The second attempt runs just when the first has failed, and two failures must still give a
  // single warning.
  const bool opened = Engine::Service<Audio>().OpenDevice() || Engine::Service<Audio>().OpenDevice();
  std::fflush(stderr);
  dup2(terminal, STDERR_FILENO);
  close(terminal);
  std::rewind(captured);
  std::string printed;
  for (int c = std::fgetc(captured); c != EOF; c = std::fgetc(captured))
    printed += static_cast<char>(c);
  std::fclose(captured);
  unsetenv("AUDIODEV");
  EXPECT_FALSE(opened);
  EXPECT_EQ(warnings, 1);
  EXPECT_THAT(printed, testing::Not(testing::HasSubstr("ALSA lib")));
}

TEST_F(Sound, PlaysOnADeviceAndGoesWithoutOne) {
  setenv("SDL_AUDIODRIVER", "none-such", 1);
  EXPECT_FALSE(Engine::Service<Audio>().OpenDevice());
  // With no device nothing pulls frames, so the click waits until the dummy device below plays it.
  const EventInstance click = Play(CLICK);

  setenv("SDL_AUDIODRIVER", "dummy", 1);
  ASSERT_TRUE(Engine::Service<Audio>().OpenDevice());
  const auto awaited = Engine::ExpectAnswer();
  WaitUntil([&] { return !click.IsPlaying(); }, "the device to play the click");
}

}  // namespace
}  // namespace tarvo
