#pragma once

#include <any>
#include <cstdint>
#include <deque>
#include <memory>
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

/// One figure measured of an object. Its text is that of its value.
class ObjectStat {
 public:
  virtual ~ObjectStat() = default;

  virtual std::any Value() const = 0;
  /// Throws `std::bad_any_cast` for a value of another type than the stat's.
  virtual void SetValue(const std::any& value) = 0;
  virtual std::string ToString() const = 0;
};

class IntStat : public ObjectStat {
 public:
  explicit IntStat(int value = 0) : intValue(value) {}

  std::any Value() const override { return intValue; }
  void SetValue(const std::any& value) override { intValue = std::any_cast<int>(value); }
  std::string ToString() const override { return std::to_string(intValue); }

 private:
  int intValue;
};

struct ObjectInfo {
  ProfileIt::InstanceId InstanceId = 0;
  std::string Name;
  /// One for each of the sample's `StatLabels`.
  std::vector<std::shared_ptr<ObjectStat>> Stats;
};

struct ProfilerSample {
  /// A sample of nothing, for whoever needs one to show.
  static const ProfilerSample Empty;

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
