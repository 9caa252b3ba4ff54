#pragma once

#include <map>
#include <vector>

#include "engine/scene/behaviour.h"
#include "game/battle/definitions/puzzle_definition.h"

namespace tarvocore {
class AbilityDatabaseElement;
struct PlayerLoadout;
}  // namespace tarvocore

namespace tarvo {

class BattleCharacterController;
class CharacterStateEffect;

/// The looping effects that show a stun, a buff and the like on one character, beside whose controller it
/// sits. Which ones it can show is settled once for each match, from the two loadouts.
class CharacterStateEffectsController : public Component {
 public:
  using Type = tarvocore::AbilityOverTimeTypes;

  /// Whether a skill leaves the effect on its user, and not on the opponent.
  static bool EffectAppliesToSelf(Type stateEffectType);

  void Initialize(BattleCharacterController& character, const tarvocore::PlayerLoadout& self,
                  const tarvocore::PlayerLoadout& opponent);
  void AddEffect(BattleCharacterController& character, const PuzzleDefinition::StateEffect& effectData);

  /// Ignores a type that no skill of the match can leave on this character.
  void StartEffect(Type effectType);
  void StopEffect(Type effectType);
  void StopAllEffects();
  /// Hidden effects keep running.
  void HideEffects(bool hide);
  /// True while it was started more often than stopped.
  bool IsEffectActive(Type stateEffectType) const;

 private:
  void InitializeHelper(BattleCharacterController& character,
                        const std::vector<const tarvocore::AbilityDatabaseElement*>& abilities,
                        bool appliesToSelf);

  std::map<Type, std::vector<Handle<CharacterStateEffect>>> stateEffects;
  std::vector<Type> currentlyActiveStates;
};

}  // namespace tarvo
