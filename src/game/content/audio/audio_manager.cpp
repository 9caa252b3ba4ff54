#include "game/content/audio/audio_manager.h"

#include "base/log.h"
#include "engine/audio/audio.h"

namespace tarvo {
namespace {

const RegisterComponent<AudioManager> REGISTRATION("AudioManager");

}  // namespace

EventInstance AudioManager::PlayEvent(std::string_view eventName, const Parameters& parameters) {
  if (eventName.empty()) return {};
  try {
    EventInstance instance = Audio::GetMixer().CreateInstance(eventName);
    for (const auto& [name, value] : parameters) {
      instance.SetParameter(name, value);
    }
    instance.Start();
    return instance;
  } catch (const EventNotFoundError& error) {
    Log::Warning("Tarvo.AudioManager.PlayEvent: {}", error.what());
    return {};
  }
}

}  // namespace tarvo
