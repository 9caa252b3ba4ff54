#pragma once

#include <vector>

#include "engine/scene/behaviour.h"
#include "game/battle/definitions/puzzle_definition.h"

namespace tarvo {

class BattleCharacterController;
class ParticleSystem;

/// The copies of one looping effect on a character's joints. When it is stopped, their particles live out
/// their time.
class CharacterStateEffect : public Component {
 public:
  void Initialize(BattleCharacterController& character, const PuzzleDefinition::StateEffect& stateEffectData);

  void StartEffect();
  void StopEffect() { isActive = false; }
  bool IsActive() const { return isActive; }
  /// Moves the copies to a layer that no camera of the stage draws, and back.
  void HideEffects(bool hide);

  /// One for each attachment.
  std::vector<Handle<Node>> EffectInstance;
  Handle<BattleCharacterController> CharacterController;

 private:
  void OnDestroy() override;

  Routine RunEffect();
  Routine OnEffectEnabled();
  Routine OnEffectDisabled();
  void SetInstancesActive(bool active);

  bool isActive = false;
  RoutineHandle runRoutine;
  std::vector<Handle<ParticleSystem>> particles;
};

}  // namespace tarvo
