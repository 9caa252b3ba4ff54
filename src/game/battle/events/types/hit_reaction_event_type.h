#pragma once

#include "engine/anim/curve.h"
#include "game/battle/events/animation_state_event.h"

namespace tarvo {

/// Makes the opponent reel, and gives the blow its weight: both freeze for a moment, and the opponent shakes.
class HitReactionEventType : public AnimationStateEventPayload<HitReactionEventType> {
 public:
  /// The seconds of game time that one pause frame lasts.
  static constexpr float WAIT_FRACTION = 1.0f / 30;

  void Describe(Fields& fields) override;
  void Invoke(AnimationStateEventController& controller, int stateNameHash,
              const AnimationStateEvent& animEvent) const override;

  /// 0 is a flinch and 1 a fall.
  int reactionIndex = 0;
  /// Whether an opponent with no health left falls, whatever the index says.
  bool canBeFinalHit = true;

  bool usePauseFrames = true;
  /// The attacker freezes at once; the opponent first moves on for this long.
  int opponentPrePauseFrames = 0;
  int pauseFrames = 0;
  int opponentOnlyPauseFrames = 0;

  bool useJitter = true;
  float jitterDuration = 0;
  /// Metres along the opponent's z axis over the shake, from 0 to 1.
  Curve jitterCurve;
};

}  // namespace tarvo
