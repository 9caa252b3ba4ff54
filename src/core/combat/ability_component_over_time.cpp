/*
 * Starts lasting effects and counts down their turns. Starting hands the affected side a clone and
 * then tells the games that the effect is on; it is that clone, not the component that started it,
 * that ticks.
 */
#include "core/combat/ability_component_over_time.h"

#include "core/combat/combat_room.h"
#include "core/combat/player.h"
#include "core/net/packet.h"

namespace tarvocore {

bool AbilityComponentOverTime::TurnProgress() {
  // Counted down first, so the end-of-turn action sees the turns that remain after this one. With
  // 2 turns left the first call returns false and the second true, and the action runs both times,
  // the last turn included.
  --TurnsLeft;
  PerformEndOfTurnAction();
  return TurnsLeft <= 0;
}

void AbilityComponentOverTime::Start() {
  AddEffectOverTime();
  SendPacketToToggleAbility(true);
}

void AbilityComponentOverTime::AddEffectOverTime() const {
  // A clone has the class of its source.
  AffectedPlayer().AddEffect(
      std::unique_ptr<AbilityComponentOverTime>(static_cast<AbilityComponentOverTime*>(Clone().release())));
}

void AbilityComponentOverTime::SendPacketToToggleAbility(bool activate) const {
  // In process, side 0's game shows both sides.
  const int receivers = GameRoom->IsRemoteServer() ? PlayerIndex::numPlayers : 1;
  for (int receiver = 0; receiver < receivers; ++receiver) {
    // Each game counts its own side as 0: when side 1 is affected, receiver 0 is told 1 and
    // receiver 1 is told 0.
    SendActivation(activate, AffectedPlayer().PlayerIndex() == receiver ? 0 : 1, receiver);
  }
}

void AbilityComponentOverTime::CreateAndSendDefaultSkillPacket(bool activate, uint8_t affectedSide,
                                                               int receiver) const {
  GameRoom->SendToPlayer(
      *Packet::Create(MessageCode::DefaultSkillOverTimeResponse, affectedSide, AbilityType, activate),
      receiver);
}

}  // namespace tarvocore
