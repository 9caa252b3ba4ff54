#pragma once

#include <string>

#include "engine/audio/mixer.h"
#include "engine/scene/component.h"

namespace tarvo {

/// Plays one event from a node: by default when it starts, and again each time it is enabled.
/// A loop ends when the emitter is disabled; any other sound plays to its end.
class AudioEmitter : public Component {
 public:
  void Describe(Fields& fields) override;

  /// An event that no loaded bank has is a warning.
  void Play();
  void Stop();
  bool IsPlaying() const { return instance.IsPlaying(); }

  /// For the event that is playing.
  void SetParameter(std::string_view name, float value) { instance.SetParameter(name, value); }

 private:
  void Start() override;
  void OnEnable() override;
  void OnDisable() override;

  std::string event;
  bool playOnEnable = true;
  bool hasStarted = false;
  EventInstance instance;
};

/// Marks where the player's ears are. No sound has a place in space, so it changes nothing that is heard.
class AudioListener : public Component {};

}  // namespace tarvo
