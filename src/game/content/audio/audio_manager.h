#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/audio/mixer.h"
#include "game/shell/singleton.h"

namespace tarvo {

/// The game's one front over the mixer. An event that no loaded bank has is a warning, and stays silent.
class AudioManager : public LazySingleton<AudioManager> {
 public:
  using Parameters = std::vector<std::pair<std::string, float>>;

  void PlayOneShot(std::string_view eventName, const Parameters& parameters = {}) {
    PlayEvent(eventName, parameters);
  }
  EventInstance PlayLoopingEvent(std::string_view eventName) { return PlayEvent(eventName, {}); }
  void StopLoopingEvent(EventInstance& instance) { instance.Stop(EventInstance::StopMode::Immediate); }

 private:
  EventInstance PlayEvent(std::string_view eventName, const Parameters& parameters);
};

}  // namespace tarvo
