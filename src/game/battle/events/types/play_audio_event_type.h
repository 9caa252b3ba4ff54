/*
 * A state event whose only data is the name of a sound, which it plays when it is invoked.
 */
#pragma once

#include "game/battle/events/animation_state_event.h"

namespace tarvo {

/// Plays a sound once.
class PlayAudioEventType : public AnimationStateEventPayload<PlayAudioEventType> {
 public:
  void Describe(Fields& fields) override;
  void Invoke(AnimationStateEventController& controller, int stateNameHash,
              const AnimationStateEvent& animEvent) const override;

  // May stay empty, for an event without sound.
  std::string audioEvent;
};

}  // namespace tarvo
