#include "engine/audio/audio_emitter.h"

#include "base/log.h"
#include "engine/audio/audio.h"

namespace tarvo {
namespace {

const RegisterComponent<AudioEmitter> EMITTER("AudioEmitter");
const RegisterComponent<AudioListener> LISTENER("AudioListener");

}  // namespace

void AudioEmitter::Describe(Fields& fields) {
  fields.Required("event", event);
  fields.Optional("playOnEnable", playOnEnable);
  fields.Handler("Play", &AudioEmitter::Play);
  fields.Handler("Stop", &AudioEmitter::Stop);
}

void AudioEmitter::Play() {
  try {
    if (!instance.IsValid()) instance = Audio::GetMixer().CreateInstance(event);
    instance.Start();
  } catch (const EventNotFoundError& error) {
    Log::Warning("{}", error.what());
  }
}

void AudioEmitter::Stop() {
  instance.Stop(EventInstance::StopMode::AllowFadeOut);
}

// Not in the first OnEnable: whoever made the node may load its bank later in the same frame.
void AudioEmitter::Start() {
  hasStarted = true;
  OnEnable();
}

void AudioEmitter::OnEnable() {
  if (hasStarted && playOnEnable) Play();
}

void AudioEmitter::OnDisable() {
  if (instance.IsLooping()) Stop();
}

}  // namespace tarvo
