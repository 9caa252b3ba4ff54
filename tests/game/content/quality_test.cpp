/*
 * Checks how a quality tier is chosen from a JSON list, what the chosen tier does to spawned
 * objects, and how a profiler samples a running scene. The tier tests share a manager that the
 * fixture spawns, and read the result through static calls. The tier has to be chosen with Init
 * before tiered objects are spawned, because they find it there and not through a reference.
 */
#include "engine/os/device.h"
#include "engine/particles/particle_system.h"
#include "game/content/profiling/base_profiler.h"
#include "game/content/quality/tiered_object.h"
#include "support/engine_test.h"

namespace tarvo {
namespace {

class QualityTest : public EngineTest {
 protected:
  QualityTest() : EngineTest({.Content = true}) {}

  // Each test gets a manager of its own. It is spawned after the base class has set up the engine,
  // as base classes are constructed before members.
  QualityManager& quality =
      *Spawn(R"({"QualityManager": {"qualityFile": "shell/quality_fallback"}})").Get<QualityManager>();
};

TEST_F(QualityTest, ChoosesByGpuThenByApiLevel) {
  const std::string entries = R"([
      {"TierName": "first", "Tier": "low", "MinumumAndroidAPIVersion": 19, "CompatibleGPUs": ["Early"]},
      {"TierName": "second", "Tier": "high", "MinumumAndroidAPIVersion": 23},
      {"TierName": "third", "Tier": "medium", "MinumumAndroidAPIVersion": 23},
      {"TierName": "fourth", "Tier": "low", "CompatibleGPUs": ["Late"]}])";
  // At API level 24 the second and third entries both qualify by level, and without Vulkan the
  // medium one wins. Level 18 is below both minimums of 23, so the first entry is the fallback.
  // GPU names are matched with their case: "late" does not find the entry for "Late".
  const struct {
    Platform platform;
    const char *system, *gpu, *interface, *expected;
  } cases[] = {
      {Platform::Android, "API-24 (x)", "Other", "", "third"},
      {Platform::Android, "API-18 (x)", "Other", "", "first"},
      {Platform::Android, "no level", "late", "", "first"},
      {Platform::Android, "API-24 (x)", "Late", "", "fourth"},
      {Platform::Android, "API-24 (x)", "Late", "Vulkan", "second"},
      {Platform::Android, "API-24 (x)", "Early", "Vulkan", "first"},
      {Platform::Desktop, "6.1.0-28", "Other", "", "first"},
  };
  for (const auto& [platform, system, gpu, interface, expected] : cases) {
    // The whole value is replaced, so a fact left out here returns to its default and nothing
    // carries over from the case before.
    Device::Facts() = {.Platform = platform,
                       .OperatingSystem = system,
                       .GraphicsDeviceName = gpu,
                       .GraphicsInterface = interface};
    EXPECT_EQ(quality.GetQualityModel(entries).value().TierName, expected) << system << ' ' << gpu;
  }
  EXPECT_EQ(quality.GetQualityModel("").value().TierName, "Medium");
  // A list that is cut short gives no value, not a fallback tier.
  EXPECT_FALSE(quality.GetQualityModel("[{"));
}

TEST_F(QualityTest, OnlyTheFirstChoiceCounts) {
  EXPECT_EQ(QualityManager::ActiveTierName(), "defaultQuality");
  quality.Init(R"([{"Tier": "low", "GameplayFPS": 45}])");
  // The second call is ignored as a whole: the tier stays low, and the UI rate stays at 30 instead
  // of becoming 90.
  quality.Init(R"([{"Tier": "high", "UIFPS": 90}])");
  EXPECT_EQ(QualityManager::ActiveTierName(), "low");
  EXPECT_EQ(QualityManager::GetGameplayFPS(), 45);
  EXPECT_EQ(QualityManager::GetUIFPS(), 30);
}

TEST_F(QualityTest, TieredObjectsActOnTheirOwnTierOnly) {
  quality.Init(R"([{"Tier": "low"}])");
  // The tier's burst of 3 to 5 replaces the system's own emission. Left alone, Sparks would hold
  // about 550 particles after half a second: 100 from the burst and 900 * 0.5 from the rate.
  Node& root = Spawn(R"({"children": [
      {"name": "Gone", "TieredObject": {"tier": "low", "deactivateSelf": true}},
      {"name": "Kept", "TieredObject": {"tier": "medium", "deactivateSelf": true}},
      {"name": "Sparks", "ParticleSystem": {"rate": 900, "lifetime": 9, "bursts": [{"count": 100}]},
       "TieredParticleSystem": {"tier": "low", "childrenToDeactivate": ["@Glow"],
          "particleParameters": [{"particleSystem": "@.", "bursts": [{"Min": 3, "Max": 5}]}]},
       "children": [{"name": "Glow"}]}]})");
  RunSeconds(0.5);
  EXPECT_FALSE(FindNode("Gone"));
  EXPECT_FALSE(FindNode("Glow"));
  EXPECT_TRUE(FindNode("Kept"));
  // The component is gone even from Kept, whose tier did not match.
  EXPECT_FALSE(root.GetInChildren<TieredObject>(Search::IncludeInactive));
  EXPECT_NEAR(root.GetInChildren<ParticleSystem>()->ParticleCount(), 4, 1);
}

TEST_F(QualityTest, TheProfilerSamplesEveryFewFrames) {
  Time::SetTargetFrameRate(30);
  Spawn(R"({"name": "Quads", "ParticleSystem": {"lifetime": 9, "bursts": [{"count": 5}]}})");
  Spawn(R"({"ParticleSystem": {"lifetime": 9, "renderMode": "Mesh", "bursts": [{"count": 2}]}})");
  // The bursts must have been emitted before the profiler takes its first sample.
  RunFrames(2);
  auto& profiler = *Spawn(R"({
      "ParticleUsageProfiler": {"sampleRate": 3, "sampleGroups": ["@Fps", "@Particles", "@Systems"]},
      "children": [{"name": "Fps", "FpsSampleGroup": {}}, {"name": "Particles", "ParticleCountSampleGroup": {}},
                   {"name": "Systems", "ParticleEmitterSampleGroup": {}}]})")
                        .Get<ProfileIt::BaseProfiler>();
  std::map<int, ProfileIt::ProfilerSample> latest;
  profiler.OnSampleAdded.Subscribe([&](auto, int group, const auto& sample) { latest[group] = sample; });
  // With a sample every 3 frames, 7 frames give two samples, each spanning 3 / 30 = 0.1 seconds.
  RunFrames(7);

  EXPECT_EQ(profiler.SampleGroups()[0]->Samples().size(), 2u);
  EXPECT_NEAR(latest[0].Value, 30, 0.01);
  EXPECT_NEAR(latest[0].DeltaTime, 0.1, 0.001);
  EXPECT_EQ(latest[1].Value, 7);
  const auto stats = [&](int object) {
    std::vector<std::string> texts;
    for (const auto& stat : latest[1].Objects.at(object)->Stats)
      texts.push_back(stat->ToString());
    return texts;
  };
  EXPECT_EQ(latest[1].StatLabels, (std::vector<std::string>{"Particle Count", "Vertices"}));
  // Five quads of four vertices make 20. The system in mesh mode has no mesh, so its vertices
  // count as 0.
  EXPECT_EQ(stats(0), (std::vector<std::string>{"5", "20"}));
  EXPECT_EQ(stats(1), (std::vector<std::string>{"2", "0"}));
  EXPECT_EQ(latest[2].Value, 2);
  EXPECT_TRUE(latest[2].StatLabels.empty());

  ProfileIt::IntStat stat;
  stat.SetValue(3);
  EXPECT_EQ(std::any_cast<int>(stat.Value()), 3);
  // The value is held as std::any and cast to exactly int, so text is refused and not parsed.
  EXPECT_THROW(stat.SetValue(std::string("3")), std::bad_any_cast);
}

}  // namespace
}  // namespace tarvo
