#pragma once

#include <memory>
#include <string>
#include <vector>

#include "game/content/profiling/profiler_sample_group.h"

namespace tarvo {
class Texture;
}

namespace tarvo::ProfileIt {

/// Has each of its groups take a sample every `sampleRate` frames, and announces the samples.
class BaseProfiler : public Component {
 public:
  void Describe(Fields& fields) override;

  const std::string& DisplayName() const { return displayName; }
  const std::shared_ptr<Texture>& Icon() const { return icon; }
  int SampleRate() const { return sampleRate; }
  const std::vector<Handle<ProfilerSampleGroup>>& SampleGroups() const { return sampleGroups; }

  /// What the groups look at.
  virtual std::vector<Component*> GetObjects() const { return {}; }

  /// The profiler, the index of the group, and its sample.
  Event<InstanceId, int, const ProfilerSample&> OnSampleAdded;
  using SampleAddedHandler = decltype(OnSampleAdded)::Callback;

 private:
  void Update() override;

  std::string displayName;
  std::shared_ptr<Texture> icon;
  int sampleRate = 0;
  std::vector<Handle<ProfilerSampleGroup>> sampleGroups;
  int sampleMod = 0;
  float timeSinceLastSample = 0;
};

/// Looks at every particle system of the scene.
class ParticleUsageProfiler : public BaseProfiler {
 public:
  std::vector<Component*> GetObjects() const override;
};

}  // namespace tarvo::ProfileIt
