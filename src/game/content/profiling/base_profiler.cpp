/*
 * Counts frames and, on a sampling frame, hands one shared object list to each group, which makes
 * and stores a sample that is then announced. Subclasses choose the objects.
 */
#include "game/content/profiling/base_profiler.h"

#include "engine/particles/particle_system.h"
#include "engine/render/texture.h"
#include "engine/scene/scene.h"

namespace tarvo::ProfileIt {
namespace {

const RegisterComponent<BaseProfiler> REGISTRATION("BaseProfiler");
const RegisterComponent<ParticleUsageProfiler> PARTICLES_REGISTRATION("ParticleUsageProfiler");

}  // namespace

void BaseProfiler::Describe(Fields& fields) {
  fields.Optional("displayName", displayName);
  fields.Optional("icon", icon);
  fields.Optional("sampleRate", sampleRate);
  fields.Optional("sampleGroups", sampleGroups);
}

void BaseProfiler::Update() {
  if (sampleGroups.empty()) return;
  timeSinceLastSample += Time::UnscaledDeltaTime();
  // With a rate of 3 the counter runs 1, 2, 0, so every third frame samples. With a rate of 0 or
  // less it stays at 0 and each frame samples.
  if (sampleRate > 0) sampleMod = (sampleMod + 1) % sampleRate;
  if (sampleMod != 0) return;

  const std::vector<Component*> objects = GetObjects();
  for (int i = 0; i < std::ssize(sampleGroups); ++i) {
    ProfilerSample sample = sampleGroups[i]->CreateSample(objects);
    sample.DeltaTime = timeSinceLastSample;
    sampleGroups[i]->AddSample(sample);
    OnSampleAdded.Raise(IdOf(*this), i, sample);
  }
  timeSinceLastSample = 0;
}

std::vector<Component*> ParticleUsageProfiler::GetObjects() const {
  const auto systems = Scene::FindComponents<ParticleSystem>();
  return {systems.begin(), systems.end()};
}

}  // namespace tarvo::ProfileIt
