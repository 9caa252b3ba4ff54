// Every sound of the game, as the player will hear it: decoded from the built banks.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "base/files.h"
#include "engine/assets/archive.h"
#include "engine/assets/resources.h"
#include "engine/assets/sound_bank.h"
#include "engine/assets/text_asset.h"
#include "engine/audio/ogg_stream.h"
#include "engine/scene/engine.h"

namespace tarvo {
namespace {

namespace fs = std::filesystem;
using Samples = std::vector<float>;

/// By the name of the file that holds them: "resources" or a package.
std::map<std::string, std::vector<SoundEvent>> AllEvents() {
  // The key is the file's stem, so the events of every bank in one file end up in one list.
  std::map<std::string, std::vector<SoundEvent>> events;
  for (const auto& file : fs::recursive_directory_iterator(Engine::DefaultContentFolder())) {
    const fs::path& path = file.path();
    // The resources file is known by its whole name and packages by their extension; anything else
    // is passed over before it is read.
    if (path.filename() != Resources::FILE_NAME && path.extension() != Package::EXTENSION) continue;
    for (const AssetData& asset : Archive::Read(ReadFile(path).value()).Entries) {
      if (asset.Kind != BytesAsset::KIND) continue;
      std::ranges::move(SoundBank::Read(asset.Bytes).Events, std::back_inserter(events[path.stem()]));
    }
  }
  return events;
}

/// Left and right in turn.
Samples Decode(const SoundLayer& layer) {
  Samples samples;
  OggStream stream(layer.Ogg, false);
  // Each frame adds two floats, so the size of the result is twice the number of frames, and
  // samples of the same side lie two apart.
  while (const auto frame = stream.Next()) {
    samples.push_back(frame->x);
    samples.push_back(frame->y);
  }
  return samples;
}

// The loudest sample of either side, whatever its sign. An empty span gives 0, which counts as
// silent.
float Peak(std::span<const float> samples) {
  float peak = 0;
  for (const float sample : samples)
    peak = std::max(peak, std::abs(sample));
  return peak;
}

/// A click is a step much steeper than those of the sound around it.
void ExpectSeamless(const Samples& loop) {
  // Counted in floats, so it covers 200 frames on each side of the seam. The loop must hold at
  // least 400 samples, or the iterators below leave it.
  constexpr size_t NEARBY = 400;
  Samples around(loop.end() - NEARBY, loop.end());
  around.insert(around.end(), loop.begin(), loop.begin() + NEARBY);
  float seam = 0;
  float elsewhere = 0;
  for (size_t i = 2; i < around.size(); ++i) {
    // The end of the loop fills places 0 to 399 and its start the places from 400. Only i = 400
    // and 401 give i / 2 == 200: the left and right steps from the last frame to the first.
    float& steepest = i / 2 == NEARBY / 2 ? seam : elsewhere;
    steepest = std::max(steepest, std::abs(around[i] - around[i - 2]));
  }
  // The floor keeps near silence from failing: a seam of 0.0015 passes even where the steps around
  // it reach only 0.0005.
  EXPECT_LT(seam, std::max(elsewhere, 0.002f));
}

void ExpectWellMade(const SoundEvent& event) {
  Samples whole;
  for (const SoundLayer& layer : event.Layers) {
    const Samples samples = Decode(layer);
    // An empty decode has a peak of 0 and returns here, before the checks below reach for its last
    // samples.
    ASSERT_GT(Peak(samples), 0.015f) << "silent";
    if (event.Loops) {
      ExpectSeamless(samples);
      EXPECT_TRUE(whole.empty() || whole.size() == samples.size()) << "the layers drift apart";
    } else {
      EXPECT_LT(Peak(std::span(samples).last(20)), 0.002f) << "cut off";
    }
    // Layers of a one-shot may differ in length. The mix grows to the longest, padded with zeros,
    // and never shrinks: after layers of 100 and 60 samples it has 100, the first 60 of them
    // summed.
    whole.resize(std::max(whole.size(), samples.size()));
    std::transform(samples.begin(), samples.end(), whole.begin(), whole.begin(), std::plus());
  }
  // The layers are summed at full strength, so peaks of 0.6 and 0.5 that coincide fail at 1.1,
  // though each would pass alone.
  EXPECT_LT(Peak(whole), 0.98f) << "clipped";
}

TEST(Sounds, AreNeitherSilentNorClippedAndLoopWithoutAClick) {
  const auto packages = AllEvents();
  ASSERT_FALSE(packages.empty());
  for (const auto& [package, events] : packages) {
    for (const SoundEvent& event : events) {
      SCOPED_TRACE(event.Path);
      EXPECT_EQ(event.Bus, event.Path.starts_with("event:/Music/") ? "bus:/Music" : "bus:/SFX_Master");
      ExpectWellMade(event);
    }
  }
}

TEST(Sounds, TheMenuAndEachArenaHaveALongThemeWithDrumsToRaise) {
  const auto packages = AllEvents();
  std::map<std::string, std::string> themes = {{"menuscene_extra", "event:/Music/MUS_MainMenu"}};
  for (const std::string number : {"01", "02", "03", "04"}) {
    themes["arena_" + number + "_extra"] = "event:/Music/MUS_Arena_" + number;
  }
  for (const auto& [package, path] : themes) {
    SCOPED_TRACE(path);
    const auto theme = std::ranges::find(packages.at(package), path, &SoundEvent::Path);
    ASSERT_NE(theme, packages.at(package).end());
    EXPECT_TRUE(theme->Loops);
    EXPECT_EQ(theme->Layers.back().Parameter, "Intensity");
    // Half the floats are the frames, so this asks for at least 30 seconds.
    EXPECT_GE(Decode(theme->Layers.back()).size() / 2, 30u * SAMPLE_RATE);
  }
}

TEST(Sounds, EveryPathInTheGameAndItsDataIsInABank) {
  std::set<std::string> known;
  for (const auto& [package, events] : AllEvents()) {
    for (const SoundEvent& event : events)
      known.insert(event.Path);
  }
  // A path that is completed at run time names a folder, ends with '_', or goes on with a placeholder.
  const auto isKnown = [&](const std::string& path) {
    // The added slash makes a folder match whole names only: "event:/A/B" is known through
    // "event:/A/B/C" but not through "event:/A/BC".
    const std::string start = path.ends_with('_') || path.ends_with('/') ? path : path + '/';
    // In a sorted set, if any name begins with this text, the first one not less than it does, so
    // one look is enough.
    const auto next = known.lower_bound(start);
    return known.contains(path) || (next != known.end() && next->starts_with(start));
  };

  for (const char* folder : {"src", "assets"}) {
    for (const auto& file : fs::recursive_directory_iterator(fs::path(TARVO_SOURCE_DIR) / folder)) {
      const std::string text = file.is_regular_file() ? ReadFile(file.path()).value() : "";
      for (size_t at = 0; (at = text.find("\"event:/", at)) != text.npos;) {
        // Steps past the quote, so that the path starts at "event:" and the next search cannot
        // find the same place again.
        ++at;
        const std::string path = text.substr(at, text.find_first_of("\"{$", at) - at);
        EXPECT_TRUE(isKnown(path)) << file.path() << " names " << path;
      }
    }
  }
}

}  // namespace
}  // namespace tarvo
