/*
 * Runs a particle effect: it emits particles by rate, by distance and in bursts, then moves and
 * ages them until their lifetime is over. `OnEnable` subscribes `Tick` to the effects phase, and
 * `Tick` hands each frame's time to `Simulate`, which moves the old particles before it spawns new
 * ones. `isEmitting`, `isPaused` and the particle list together decide whether a system is alive.
 * `time` is the place within the current loop, below zero during the start delay, and `owed`
 * carries fractions of a particle from frame to frame.
 */
#include "engine/particles/particle_system.h"

#include "base/random_source.h"
#include "engine/scene/behaviour.h"
#include "engine/scene/engine.h"

namespace tarvo {
namespace {

const RegisterComponent<ParticleSystem> REGISTRATION("ParticleSystem");

// Keeps the loop in `AdvanceEmission` finite: with a length of 0 it would never use up its time.
constexpr float MIN_DURATION = 0.01f;
constexpr int PREWARM_STEPS = 40;

/// Apart from the engine's source, so that adding an effect does not change the game's own draws.
struct ParticleRandom : SeededRandom {
  ParticleRandom() : SeededRandom(1) {}

  float Within(const Spread& spread) { return Between(spread.Min, spread.Max); }
};

}  // namespace

// Compares only the durations, without start delays or lifetimes; 0 when there is no system.
float ParticleSystem::LongestDuration(Node& effect) {
  float longest = 0;
  for (const auto* system : effect.GetAllInChildren<ParticleSystem>(Search::IncludeInactive)) {
    longest = std::max(longest, system->Duration);
  }
  return longest;
}

void ParticleSystem::Describe(Fields& fields) {
  Renderer::Describe(fields);
  DescribeSettings(fields);
}

std::vector<ParticleSystem*> ParticleSystem::Within(Reach reach) const {
  if (reach == Reach::WithChildren) return GetNode().GetAllInChildren<ParticleSystem>();
  return {const_cast<ParticleSystem*>(this)};
}

// A paused system goes on where it was and one that is emitting is left alone; only the others
// restart. Particles still in flight are kept.
void ParticleSystem::Play(Reach reach) {
  if (!GetNode().IsActiveInHierarchy()) return;
  for (ParticleSystem* system : Within(reach)) {
    const bool wasPaused = std::exchange(system->isPaused, false);
    if (!wasPaused && !system->isEmitting && system->IsEnabled()) system->Restart();
  }
}

void ParticleSystem::Pause(Reach reach) {
  // A finished system must not be marked as paused, or the next `Play` would merely lift the pause
  // instead of restarting it.
  for (ParticleSystem* system : Within(reach))
    system->isPaused = system->IsAlive(Reach::ThisOnly);
}

// Ends the emission only; particles in flight live on until their time is up or `Clear` removes
// them.
void ParticleSystem::Stop(Reach reach) {
  for (ParticleSystem* system : Within(reach)) {
    system->isEmitting = false;
    system->isPaused = false;
    system->isStopped = true;
  }
}

void ParticleSystem::Clear(Reach reach) {
  for (ParticleSystem* system : Within(reach)) {
    system->particles.clear();
    // A paused system that had only leftover particles is now finished, so its pause is lifted and
    // `Play` can restart it.
    system->isPaused = system->isPaused && system->isEmitting;
  }
}

bool ParticleSystem::IsAlive(Reach reach) const {
  if (reach == Reach::ThisOnly) return isEmitting || !particles.empty();
  return std::ranges::any_of(Within(reach),
                             [](const auto* system) { return system->IsAlive(Reach::ThisOnly); });
}

void ParticleSystem::OnEnable() {
  Renderer::OnEnable();
  Engine::On(Phase::Effects).Subscribe(this, &ParticleSystem::Tick);
  if (PlayOnEnable) Play(Reach::ThisOnly);
}

void ParticleSystem::OnDisable() {
  Renderer::OnDisable();
  Engine::On(Phase::Effects).Unsubscribe(this);
  Stop(Reach::ThisOnly);
  Clear(Reach::ThisOnly);
}

void ParticleSystem::Restart() {
  isEmitting = true;
  isStopped = false;
  needsPrewarm = Prewarm && Looping;
  // A delay of 2 starts at -2, and nothing is emitted until the time reaches 0. Prewarming skips
  // the delay.
  time = needsPrewarm ? 0 : -StartDelay;
  owed = 0;
  // An effect is often placed after it is started; that is no distance travelled.
  lastPosition.reset();
}

void ParticleSystem::Tick() {
  if (isPaused || !IsAlive(Reach::ThisOnly)) return;
  // Done on the first tick rather than in `Restart`, so the node may still be placed in between.
  // The steps add up to the longest lifetime: 2 seconds make 40 steps of 0.05.
  if (std::exchange(needsPrewarm, false)) {
    for (int step = 0; step < PREWARM_STEPS; ++step)
      Simulate(Lifetime.Max / PREWARM_STEPS);
  }
  const float seconds = UseUnscaledTime ? Time::UnscaledDeltaTime() : Time::DeltaTime();
  // The limit applies after the speed, so a fast effect does not take a longer step either.
  if (seconds > 0) Simulate(std::min(seconds * SimulationSpeed, Time::MAX_DELTA_TIME));
}

void ParticleSystem::Simulate(float seconds) {
  Move(seconds);
  if (!isEmitting) return;

  const Vec3 position = GetNode().Position();
  // Points from the new position back to the last one, and is zero on the first step after a
  // restart.
  const Vec3 wayBack = lastPosition.value_or(position) - position;
  lastPosition = position;
  const float nodeScale = LargestScale(GetNode().LocalToWorld());
  // Dividing by the scale turns world distance into the node's units: 6 units at scale 2 with 5
  // particles a unit owe 15. A scale of 0 is left out, as it cannot be divided by.
  if (time >= 0 && nodeScale > 0) owed += RateOverDistance * glm::length(wayBack) / nodeScale;

  const int room = MaxParticles - ParticleCount();
  // Must run before `owed` is read, since it adds the rate's share. Bursts take the free room
  // first.
  const int inBursts = std::min(AdvanceEmission(seconds), room);
  const int inStream = static_cast<int>(std::min(owed, static_cast<float>(room - inBursts)));
  // Drops whole particles that found no room, so they do not pour out later. Of 3.7 owed with room
  // for 2, two appear and 0.7 is carried over.
  owed -= std::floor(owed);
  for (int i = 0; i < inBursts; ++i)
    Spawn(Vec3(0));
  // Spread along the node's way, or a fast one would leave clumps.
  for (int i = inStream - 1; i >= 0; --i)
    Spawn(wayBack * (static_cast<float>(i) / static_cast<float>(inStream)));
}

void ParticleSystem::Move(float seconds) {
  for (Particle& particle : particles)
    particle.Age += seconds;
  std::erase_if(particles, [](const Particle& particle) { return particle.Age >= particle.Lifetime; });
  if (particles.empty()) return;

  const bool isLocal = Space == ParticleSpace::Local;
  // Gravity follows the world's axes, so for local particles it is turned into the node's space;
  // for world particles it is scaled from the node's units.
  const Vec3 gravity = isLocal ? glm::conjugate(GetNode().Rotation()) * Gravity : Gravity * UnitScale();
  // An exponential does not depend on the frame rate: two steps of half a second keep as much
  // speed as one of a second.
  const float keptSpeed = std::exp(-Drag * seconds);
  const glm::mat3 orbit = glm::mat3_cast(isLocal ? FromEuler(Orbit * seconds) : NO_ROTATION);
  for (Particle& particle : particles) {
    particle.Velocity = orbit * (particle.Velocity + gravity * seconds) * keptSpeed;
    particle.Position = orbit * particle.Position + particle.Velocity * seconds;
    particle.Rotation += particle.Spin * seconds;
  }
}

/// Returns the particles of the bursts that fell due, and adds those of the rate to `owed`.
int ParticleSystem::AdvanceEmission(float seconds) {
  // Splits a step at the ends of loops. With a duration of 1, a rate of 10 and looping on, 0.3
  // seconds from 0.9 owe 1 particle up to the end and 2 after it, leaving `time` at 0.2. Without
  // looping the emission stops at the end.
  const float loopLength = std::max(Duration, MIN_DURATION);
  int count = 0;
  float end = time + seconds;
  while (isEmitting) {
    const float until = std::min(end, loopLength);
    count += BurstsBetween(time, until);
    owed += Rate * std::max(until - std::max(time, 0.0f), 0.0f);
    time = until;
    if (end < loopLength) break;
    end -= loopLength;
    time = 0;
    isEmitting = Looping;
  }
  return count;
}

int ParticleSystem::BurstsBetween(float from, float to) const {
  int count = 0;
  for (const Burst& burst : Bursts) {
    // The start is included and the end is not, so a burst on the border of two steps fires once.
    // One at or past the loop's length does not fire.
    if (burst.Time < from || burst.Time >= to) continue;
    const bool varies = burst.MaxCount > burst.Count;
    count += varies ? Engine::Service<ParticleRandom>().Range(burst.Count, burst.MaxCount + 1) : burst.Count;
  }
  return count;
}

void ParticleSystem::Spawn(Vec3 worldOffset) {
  auto& random = Engine::Service<ParticleRandom>();
  const Ray start = Shape.Sample(random);
  Particle particle{.Position = start.Origin,
                    .Velocity = start.Direction * random.Within(Speed),
                    .Size = random.Within(Size) * UnitScale(),
                    .Rotation = random.Within(Rotation),
                    .Spin = random.Within(Spin),
                    .Age = 0,
                    .Lifetime = random.Within(Lifetime),
                    .Color = StartColor.Evaluate(random.Between(0, 1)),
                    .Sprite = static_cast<std::size_t>(random.Range(0, static_cast<int>(Sprites.size())))};
  // World particles leave the node's space here, once. The 3 by 3 matrix turns and scales the
  // velocity without the node's position; local particles ignore `worldOffset`.
  if (Space == ParticleSpace::World) {
    particle.Position = GetNode().TransformPoint(particle.Position) + worldOffset;
    particle.Velocity = glm::mat3(GetNode().LocalToWorld()) * particle.Velocity;
  }
  if (particle.Lifetime > 0) particles.push_back(particle);
}

float ParticleSystem::UnitScale() const {
  return Space == ParticleSpace::World ? LargestScale(GetNode().LocalToWorld()) : 1;
}

}  // namespace tarvo
