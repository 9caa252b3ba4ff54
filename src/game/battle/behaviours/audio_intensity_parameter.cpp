/*
 * Counts frame time while the battle is ready and, once the count has passed the set time, sets
 * the emitter's parameter and switches the component off.
 */
#include "game/battle/behaviours/audio_intensity_parameter.h"

#include "engine/audio/audio_emitter.h"
#include "game/battle/director/battle_manager.h"

namespace tarvo {

const RegisterComponent<AudioIntensityParameter> REGISTRATION("AudioIntensityParameter");

void AudioIntensityParameter::Describe(Fields& fields) {
  fields.Required("emitter", emitter);
  fields.Optional("TriggerTimeSec", TriggerTimeSec);
}

void AudioIntensityParameter::Update() {
  // Asking for the director would make one outside a battle.
  if (Triggered || !BattleManager::exists() || !BattleManager::instance()->IsBattleReady) return;
  // Frames before the battle is ready never get here, so a long load does not use up the delay.
  if (CurrentTime <= TriggerTimeSec) {
    CurrentTime += Time::DeltaTime();
    return;
  }
  emitter->SetParameter("Intensity", Intensity);
  Triggered = true;
  SetEnabled(false);
}

}  // namespace tarvo
