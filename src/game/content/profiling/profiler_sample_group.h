#pragma once

#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "engine/scene/behaviour.h"

/// A small sampling profiler for developers.
namespace tarvo::ProfileIt {

/// Tells an object from all others that are alive.
using InstanceId = std::uintptr_t;

inline InstanceId IdOf(const Tracked& object) {
  return reinterpret_cast<InstanceId>(&object);
}

struct ObjectInfo {
  ProfileIt::InstanceId InstanceId = 0;
  std::string Name;
  /// One for each of the sample's `StatLabels`.
  std::vector<int> Stats;
};

struct ProfilerSample {
  float Value = 0;
  /// Seconds since the profiler's previous sample.
  float DeltaTime = 0;
  /// In the order of the profiler's objects; empty where the group has nothing to say of one.
  std::vector<std::optional<ObjectInfo>> Objects;
  std::vector<std::string> StatLabels;
};

/// One thing that a profiler measures, with its latest samples.
class ProfilerSampleGroup : public Component {
 public:
  static constexpr std::size_t MAX_SAMPLES = 600;

  void Describe(Fields& fields) override;

  const std::string& DisplayName() const { return displayName; }
  Color SampleColor() const { return sampleColor; }
  const std::deque<ProfilerSample>& Samples() const { return samples; }
  void AddSample(ProfilerSample sample);

  virtual ProfilerSample CreateSample(const std::vector<Component*>& objects) const = 0;
  virtual std::vector<std::string> GetStatLabels() const { return {}; }

 private:
  std::string displayName;
  Color sampleColor = Color::White();
  std::deque<ProfilerSample> samples;
};

class FpsSampleGroup : public ProfilerSampleGroup {
 public:
  ProfilerSample CreateSample(const std::vector<Component*>& objects) const override;
};

/// The number of particles, and for each system its particles and vertices.
class ParticleCountSampleGroup : public ProfilerSampleGroup {
 public:
  ProfilerSample CreateSample(const std::vector<Component*>& objects) const override;
  std::vector<std::string> GetStatLabels() const override { return {"Particle Count", "Vertices"}; }
};

/// The number of particle systems.
class ParticleEmitterSampleGroup : public ProfilerSampleGroup {
 public:
  ProfilerSample CreateSample(const std::vector<Component*>& objects) const override;
};

}  // namespace tarvo::ProfileIt
