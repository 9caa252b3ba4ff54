/*
 * Checks how the audio manager counts, loads and unloads sound banks and how it changes music.
 * Whether a bank is in memory is mostly learned by trying to play one of its events. A music
 * change runs as a routine, and the old piece keeps its banks until its fade is over, so tests let
 * 1.1 seconds pass before they expect those to be gone.
 */
#include "game/content/audio/audio_manager.h"

#include <gmock/gmock.h>

#include "engine/audio/audio.h"
#include "game/content/packages/asset_bundle_manager.h"
#include "game/content/resource_constants.h"
#include "support/engine_test.h"
#include "support/local_packages.h"

namespace tarvo {
namespace {

using namespace ResourceConstants;
using testing::ElementsAre;
using testing::IsEmpty;

constexpr const char* ARENA_MUSIC = "event:/Music/MUS_Arena_01";
constexpr const char* ARENA_BUNDLE = "arena_01_extra";

class AudioManagerTest : public EngineTest {
 protected:
  AudioManagerTest() : EngineTest({.Content = true}) {
    UseLocalPackages(*this);
    Sound().LoadDefaultBanks();
  }

  static AudioManager& Sound() { return *AudioManager::instance(); }
  static std::vector<std::string> Playing() { return Audio::GetMixer().PlayingEvents(); }

  // Starts the event and stops it at once, so the probe leaves nothing playing. The instance is
  // valid only if the event's bank is loaded.
  static bool CanPlay(const char* event) {
    const EventInstance probe = Sound().PlayLoopingEvent(event);
    Sound().StopLoopingEvent(probe);
    return probe.IsValid();
  }

  // Returns when the routine ends, which can be before the old piece has faded and given up its
  // banks.
  void ChangeMusic(const char* event, const char* bundle) {
    const RoutineHandle change = Sound().StartRoutine(Sound().LoadMusic(event, bundle));
    WaitUntil([&] { return !change.IsRunning(); });
  }

  void WaitForBanks() {
    WaitUntil([] { return !Sound().AnyBanksLoading(); });
  }
};

TEST_F(AudioManagerTest, CountsTheLoadsOfABankInEitherMode) {
  for (const bool raw : {false, true}) {
    SCOPED_TRACE(raw ? "raw assets" : "packages");
    AssetBundleManager::SetUseRawAssets(raw);
    EXPECT_FALSE(CanPlay(AUDIO_POINT_TALLY));
    EXPECT_TRUE(Sound().LoadBank("UI", "default_banks"));
    Sound().LoadBanksInBundle("default_banks");
    WaitForBanks();
    EXPECT_TRUE(Sound().AreBanksLoaded({"UI", "Master Bank"}));

    // The bank was loaded twice, by name and with its package. Unloading the package takes one
    // count away and the event still plays; UnloadBank takes the last. Each pass thus ends without
    // the bank, as the next one expects.
    Sound().UnloadBanksInBundle("default_banks");
    EXPECT_TRUE(CanPlay(AUDIO_POINT_TALLY));
    Sound().UnloadBank("UI");
    EXPECT_FALSE(Sound().IsBankLoaded("UI"));
  }
}

TEST_F(AudioManagerTest, WhatCannotBeLoadedEndsTheWait) {
  EXPECT_FALSE(Sound().LoadBank("", "default_banks"));
  EXPECT_FALSE(Sound().LoadBank("Kazoo", "no_such_package"));
  Sound().LoadBank("Kazoo", "default_banks");
  Sound().LoadBanksInBundle("no_such_package");
  // The wait ends only if the failed loads are no longer counted as loading.
  WaitForBanks();
  EXPECT_FALSE(Sound().IsBankLoaded("Kazoo"));
}

TEST_F(AudioManagerTest, UnloadingEverythingSparesTheMasterBank) {
  Sound().LoadBanksInBundle("default_banks");
  WaitForBanks();
  Sound().UnloadAllBanks();
  EXPECT_FALSE(CanPlay(AUDIO_POINT_TALLY));
  EXPECT_TRUE(CanPlay(AUDIO_BUTTONPRESS_BACK));
}

TEST_F(AudioManagerTest, NewMusicUnloadsTheOldAfterItsFade) {
  ChangeMusic(MAIN_MENU_MUSIC, MENU_MUSIC_ASSET_BUNDLE);
  ChangeMusic(ARENA_MUSIC, ARENA_BUNDLE);
  EXPECT_THAT(Playing(), ElementsAre(ARENA_MUSIC));
  EXPECT_TRUE(CanPlay(MAIN_MENU_MUSIC));
  RunSeconds(1.1);
  EXPECT_FALSE(CanPlay(MAIN_MENU_MUSIC));

  // Stopping the music does not forget which piece is current, so asking for the same one again
  // starts nothing.
  Sound().StopAllMusic();
  ChangeMusic(ARENA_MUSIC, ARENA_BUNDLE);
  EXPECT_THAT(Playing(), IsEmpty()) << "it is still the current piece";
}

TEST_F(AudioManagerTest, GoingBackDuringAFadeKeepsThePieceAndLeaksNothing) {
  ChangeMusic(MAIN_MENU_MUSIC, MENU_MUSIC_ASSET_BUNDLE);
  ChangeMusic(ARENA_MUSIC, ARENA_BUNDLE);
  // The menu piece comes back while its unloading is still due. That unloading must be dropped, or
  // the piece would lose its banks while it plays.
  ChangeMusic(MAIN_MENU_MUSIC, MENU_MUSIC_ASSET_BUNDLE);
  RunSeconds(1.1);
  EXPECT_THAT(Playing(), ElementsAre(MAIN_MENU_MUSIC));
  EXPECT_FALSE(CanPlay(ARENA_MUSIC));

  // Leaving the menu piece once more shows that its return added no extra count, since one change
  // is enough to free its banks.
  ChangeMusic(ARENA_MUSIC, ARENA_BUNDLE);
  RunSeconds(1.1);
  EXPECT_FALSE(CanPlay(MAIN_MENU_MUSIC));
}

TEST_F(AudioManagerTest, APieceWhoseBanksWereUnloadedCanBeAskedForAgain) {
  ChangeMusic(ARENA_MUSIC, ARENA_BUNDLE);
  Sound().UnloadBanksInBundle(ARENA_BUNDLE);
  // Unlike after StopAllMusic, the same request loads and plays the piece again, because its banks
  // are gone.
  ChangeMusic(ARENA_MUSIC, ARENA_BUNDLE);
  EXPECT_THAT(Playing(), ElementsAre(ARENA_MUSIC));
}

TEST_F(AudioManagerTest, TheSwitchesSurviveARestart) {
  // The mute is read only after the restart, so it has to come from a stored setting.
  Sound().ToggleMusic(false);
  RestartEngine();
  Sound().LoadDefaultBanks();
  EXPECT_TRUE(Audio::GetMixer().IsBusMuted("bus:/Music"));
  EXPECT_FALSE(Audio::GetMixer().IsBusMuted("bus:/SFX_Master"));
  Sound().ToggleSFX(false);
  EXPECT_TRUE(Audio::GetMixer().IsBusMuted("bus:/SFX_Master"));
}

}  // namespace
}  // namespace tarvo
