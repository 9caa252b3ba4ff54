/*
 * Plays a sound from the stored list by its index, which arrives through a registered handler.
 */
#include "game/battle/events/play_animation_audio.h"

#include "game/content/audio/audio_manager.h"

namespace tarvo {

const RegisterComponent<PlayAnimationAudio> REGISTRATION("PlayAnimationAudio");

void PlayAnimationAudio::Describe(Fields& fields) {
  fields.Optional("audioEvents", audioEvents);
  fields.Handler("PlayAudioEvent", &PlayAnimationAudio::PlayAudioEvent);
}

void PlayAnimationAudio::PlayAudioEvent(int index) {
  // A negative index converts to a huge one, so `at` throws too.
  AudioManager::instance()->PlayOneShot(audioEvents.at(index));
}

}  // namespace tarvo
