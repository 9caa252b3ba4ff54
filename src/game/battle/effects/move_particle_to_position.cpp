/*
 * Moves a particle system along a straight line at the pace of a curve. Init sets the ends and
 * starts the flight, Update advances it, and Arrive ends it and leaves the additional effects
 * behind.
 */
#include "game/battle/effects/move_particle_to_position.h"

#include "engine/particles/particle_system.h"

namespace tarvo {
namespace {

const RegisterComponent<MoveParticleToPosition> REGISTRATION("MoveParticleToPosition");

}  // namespace

void MoveParticleToPosition::Describe(Fields& fields) {
  fields.Optional("durationCurve", durationCurve);
  fields.Optional("lookAtTarget", lookAtTarget);
  fields.Optional("destroyOnFinish", destroyOnFinish);
  fields.Optional("additionalParticles", additionalParticles);
}

ParticleSystem* MoveParticleToPosition::myParticleSystem() const {
  return Get<ParticleSystem>();
}

// A second call in mid-flight starts over with the new ends and a clock at 0. Without a particle
// system the node is not even moved.
void MoveParticleToPosition::Init(Vec3 startPos, Vec3 endPos) {
  if (!myParticleSystem()) return;
  originalPos = startPos;
  destinationPos = endPos;
  GetNode().SetPosition(startPos);
  myParticleSystem()->Play();
  startMovement = true;
  currentDuration = 0;
}

void MoveParticleToPosition::Update() {
  if (!startMovement || durationCurve.Keys.empty()) return;
  if (currentDuration >= durationCurve.EndTime()) return Arrive();
  // A curve value of 0.25 puts the node a quarter of the way along.
  GetNode().SetPosition(Lerp(originalPos, destinationPos, durationCurve.Evaluate(currentDuration)));
  if (lookAtTarget) GetNode().LookAt(destinationPos);
  currentDuration += Time::DeltaTime();
}

void MoveParticleToPosition::Arrive() {
  startMovement = false;
  for (const auto& extra : additionalParticles) {
    // These must be made before the node is destroyed, since they take its position. They are not
    // its children, so they outlast it.
    Instantiate(*extra, GetNode().Position(), NO_ROTATION);
  }
  if (destroyOnFinish) GetNode().Destroy();
}

}  // namespace tarvo
