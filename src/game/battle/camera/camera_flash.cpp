/*
 * Runs an endless routine that rolls for a flash, plays it to the end and then pauses. Both loops
 * test the rim, so the routine ends once the rim is gone, and it never starts to flash without
 * one.
 */
#include "game/battle/camera/camera_flash.h"

#include "base/random_source.h"
#include "engine/scene/engine.h"
#include "game/battle/character/character_rim.h"

namespace tarvo {
namespace {

const RegisterComponent<CameraFlash> REGISTRATION("CameraFlash");

}  // namespace

void CameraFlash::Describe(Fields& fields) {
  fields.Optional("delay", delay);
  fields.Optional("sceneRim", sceneRim);
  fields.Optional("frequency", frequency);
  fields.Optional("speed", speed);
  fields.Optional("amplitudeMin", amplitudeMin);
  fields.Optional("amplitudeMax", amplitudeMax);
  fields.Optional("rimMult", rimMult);
}

void CameraFlash::Start() {
  StartRoutine(KeepFlashing());
}

Routine CameraFlash::KeepFlashing() {
  while (sceneRim) {
    GetNode().SetLocalScale(Vec3(0));
    // Value is compared with a chance, so a frequency of 0.5 flashes at about half of the
    // attempts.
    if (Engine::Random().Value() < frequency)
      co_await Flash(Engine::Random().Between(amplitudeMin, amplitudeMax));
    co_await Seconds(delay);
  }
}

Routine CameraFlash::Flash(float peak) {
  // One unit of t lasts `speed` seconds, and PingPong rises over the first and falls over the
  // second. With a speed of 0.1 and a peak of 3, the scale is 1.5 after 0.05 seconds, 3 after 0.1
  // and back near 0 after 0.2.
  for (float t = 0; t < 2 && sceneRim; t += Time::DeltaTime() / speed) {
    const float scale = peak * PingPong(t, 1);
    sceneRim->alpha = scale * rimMult;
    GetNode().SetLocalScale(Vec3(scale));
    co_await NextFrame();
  }
  GetNode().SetLocalScale(Vec3(0));
}

}  // namespace tarvo
