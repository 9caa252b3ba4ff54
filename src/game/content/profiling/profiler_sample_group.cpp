/*
 * Turns the objects a profiler hands over into samples, and keeps a bounded history of them in
 * each group. The particle groups share one walk over the objects and differ in what they measure
 * of a system, while the frame-rate group ignores the objects.
 */
#include "game/content/profiling/profiler_sample_group.h"

#include "engine/particles/particle_system.h"
#include "engine/render/mesh.h"

namespace tarvo::ProfileIt {
namespace {

const RegisterComponent<FpsSampleGroup> FPS_REGISTRATION("FpsSampleGroup");
const RegisterComponent<ParticleCountSampleGroup> COUNT_REGISTRATION("ParticleCountSampleGroup");
const RegisterComponent<ParticleEmitterSampleGroup> EMITTER_REGISTRATION("ParticleEmitterSampleGroup");

int VerticesOf(const ParticleSystem& system) {
  constexpr int QUAD_VERTICES = 4;
  // A particle not drawn as a mesh counts as a quad, so 50 of them make 200 vertices. In mesh mode
  // a system without a mesh counts 0.
  if (system.RenderMode != ParticleRenderMode::Mesh) return system.ParticleCount() * QUAD_VERTICES;
  return system.Mesh ? system.ParticleCount() * static_cast<int>(system.Mesh->Vertices().size()) : 0;
}

/// Lists the particle systems among the objects, and sums what `measure` answers for each.
ProfilerSample SampleSystems(const std::vector<Component*>& objects,
                             int (*measure)(const ParticleSystem& system, ObjectInfo& info)) {
  ProfilerSample sample;
  for (const Component* object : objects) {
    // Added before the cast, so that entries stay in step with the objects; one that is no
    // particle system leaves its entry empty.
    auto& info = sample.Objects.emplace_back();
    if (const auto* system = dynamic_cast<const ParticleSystem*>(object)) {
      info = ObjectInfo{IdOf(system->GetNode()), system->GetNode().Name()};
      sample.Value += static_cast<float>(measure(*system, *info));
    }
  }
  return sample;
}

}  // namespace

const ProfilerSample ProfilerSample::Empty{};

void ProfilerSampleGroup::Describe(Fields& fields) {
  fields.Optional("displayName", displayName);
  fields.Optional("sampleColor", sampleColor);
}

void ProfilerSampleGroup::AddSample(ProfilerSample sample) {
  // The oldest sample goes before the new one comes, so the history never exceeds `MAX_SAMPLES`.
  if (samples.size() == MAX_SAMPLES) samples.pop_front();
  samples.push_back(std::move(sample));
}

ProfilerSample FpsSampleGroup::CreateSample(const std::vector<Component*>& /*objects*/) const {
  const float seconds = Time::UnscaledDeltaTime();
  // A frame of 0.02 seconds gives 50, and one of no length gives 0 in place of a division by zero.
  return {.Value = seconds > 0 ? 1 / seconds : 0};
}

ProfilerSample ParticleCountSampleGroup::CreateSample(const std::vector<Component*>& objects) const {
  ProfilerSample sample = SampleSystems(objects, [](const ParticleSystem& system, ObjectInfo& info) {
    // The order must follow `GetStatLabels`: particles, then vertices.
    info.Stats = {std::make_shared<IntStat>(system.ParticleCount()),
                  std::make_shared<IntStat>(VerticesOf(system))};
    return system.ParticleCount();
  });
  sample.StatLabels = GetStatLabels();
  return sample;
}

ProfilerSample ParticleEmitterSampleGroup::CreateSample(const std::vector<Component*>& objects) const {
  return SampleSystems(objects, [](const ParticleSystem&, ObjectInfo&) { return 1; });
}

}  // namespace tarvo::ProfileIt
