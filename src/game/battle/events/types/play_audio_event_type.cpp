/*
 * Hands the stored sound name to the audio manager, whatever the model or state; an empty name
 * plays nothing.
 */
#include "game/battle/events/types/play_audio_event_type.h"

#include "game/content/audio/audio_manager.h"

namespace tarvo {

void PlayAudioEventType::Describe(Fields& fields) {
  fields.Optional("audioEvent", audioEvent);
}

void PlayAudioEventType::Invoke(AnimationStateEventController&, int, const AnimationStateEvent&) const {
  if (!audioEvent.empty()) AudioManager::instance()->PlayOneShot(audioEvent);
}

}  // namespace tarvo
