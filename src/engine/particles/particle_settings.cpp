/*
 * Names the authored fields of a particle system and reads its random ranges, which
 * `ParticleSystem` later draws from for each particle.
 */
#include "engine/particles/particle_settings.h"

namespace tarvo {

// One number fills both ends, so 2 becomes 2 to 2 and every draw gives the same; [1, 3] becomes 1
// to 3.
void FieldTraits<Spread>::Read(Spread& spread, const Json& json, ReadContext&) {
  const Vec2 ends = json.IsArray() ? FromJson<Vec2>(json) : Vec2(json.AsFloat());
  spread = {ends.x, ends.y};
}

// Without a time the burst falls at the start of the loop. A count of 5 with a maxCount of 8 gives
// 5 to 8 particles.
void ParticleSettings::Burst::Describe(Fields& fields) {
  fields.Optional("time", Time);
  fields.Required("count", Count);
  fields.Optional("maxCount", MaxCount);
}

// `ParticleSystem::Describe` passes the same `Fields` here after its renderer's, so the names must
// differ from those.
void ParticleSettings::DescribeSettings(Fields& fields) {
  fields.Optional("duration", Duration);
  fields.Optional("looping", Looping);
  fields.Optional("prewarm", Prewarm);
  fields.Optional("playOnEnable", PlayOnEnable);
  fields.Optional("useUnscaledTime", UseUnscaledTime);
  fields.Optional("simulationSpeed", SimulationSpeed);
  fields.Optional("startDelay", StartDelay);
  fields.Optional("space", Space);
  fields.Optional("rate", Rate);
  fields.Optional("rateOverDistance", RateOverDistance);
  fields.Optional("bursts", Bursts);
  fields.Optional("maxParticles", MaxParticles);
  fields.Optional("shape", Shape);
  fields.Optional("lifetime", Lifetime);
  fields.Optional("speed", Speed);
  fields.Optional("size", Size);
  fields.Optional("rotation", Rotation);
  fields.Optional("spin", Spin);
  fields.Optional("startColor", StartColor);
  fields.Optional("gravity", Gravity);
  fields.Optional("drag", Drag);
  fields.Optional("orbit", Orbit);
  fields.Optional("sizeOverLifetime", SizeOverLifetime);
  fields.Optional("colorOverLifetime", ColorOverLifetime);
  fields.Optional("renderMode", RenderMode);
  fields.Optional("stretch", Stretch);
  fields.Optional("sprites", Sprites);
  fields.Optional("mesh", Mesh);
}

}  // namespace tarvo
