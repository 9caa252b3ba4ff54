#pragma once

#include <optional>

#include "game/battle/events/animation_state_event.h"

namespace tarvo {

class BattleCharacterController;

/// Moves the centre of a super's vortex, and changes those of its values that are given.
class UpdateSuperBackgroundEventType : public AnimationStateEventPayload<UpdateSuperBackgroundEventType> {
 public:
  void Describe(Fields& fields) override;
  void Invoke(AnimationStateEventController& controller, int stateNameHash,
              const AnimationStateEvent& animEvent) const override;

  /// First brings back the look of the character's definition.
  bool resetValues = false;

  /// Centres on `jointName` of the character, or of its opponent, and not on `screenPos`.
  bool useCharacterPosition = false;
  bool useOpponent = false;
  std::string jointName;
  /// In fractions of the screen.
  Vec2 screenPos{0.5f};

  std::optional<Color> brightColor;
  std::optional<Color> darkColor;
  std::optional<Vec2> uvTiling;
  std::optional<float> vortexSpeed;
  std::optional<float> spinSpeed;
  std::optional<float> darkenCenter;
  std::optional<float> centerContrast;

 private:
  /// Empty when the character, its joint or a camera is missing.
  std::optional<Vec2> FindCenter(BattleCharacterController* own) const;
};

}  // namespace tarvo
