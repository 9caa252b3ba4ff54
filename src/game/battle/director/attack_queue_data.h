#pragma once

#include <deque>
#include <optional>

#include "core/combat/skill_id.h"
#include "engine/scene/behaviour.h"

namespace tarvo {

class BattleCharacterController;
enum class CharacterAnimType;

/// One attack that the referee has decided and the stage has yet to play.
struct AttackQueueData {
  /// Empty for a standard attack.
  std::optional<tarvocore::SkillID> skillID;
  bool isPlayer1 = false;
  CharacterAnimType type{};
  Handle<BattleCharacterController> battleController;
  int ownHealthChange = 0;
  int opponentHealthChange = 0;
};

/// One player's run of attacks, which plays to its end before the other player's starts.
struct SkillChainData {
  bool IsEmpty() const {
    return mainCharacterSkills.empty() && support1Skills.empty() && support2Skills.empty();
  }

  bool isPlayer1 = false;
  std::deque<AttackQueueData> mainCharacterSkills;
  std::deque<AttackQueueData> support1Skills;
  std::deque<AttackQueueData> support2Skills;
};

}  // namespace tarvo
