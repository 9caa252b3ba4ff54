/*
 * Turns explosions into skill charge, spends that charge on attacks and tells the clients about
 * both. The charge lives in each player's holders: ChargeSkills fills them, and TriggerSkills or
 * ActivateSuper empties them into ApplyAttackToPlayer, which queues the effect with the attacker.
 * Normal attacks need no charge and depend only on the size of the explosion. Health goes out
 * through PushHealth, so its three numbers have the same order in each message.
 */
#include "core/combat/player.h"
#include "core/data/battle_data.h"
#include "core/rules/explosion_chain_info.h"
#include "core/rules/game_room.h"

namespace tarvocore {
namespace {

// The level given for charge that comes from no particular power gem.
constexpr int NO_AFFINITY = Constants::INVALID_AFFINITY_LEVEL;

// Returns the player's own holder, so changes to it last. Throws std::bad_optional_access if the
// side has no super.
SkillChargeHolder& SuperOf(Player& player) {
  return player.SkillCharges[ToIndex(SkillID::SkillSuper)].value();
}

/// What the main character's own colours add to a skill that charges from every colour.
int AffinityBonus(const Player& player, const ExplosionChainInfo& explosion, const BattleData& data) {
  int bonus = 0;
  for (const GemColorCode color : player.CharacterData->Affinity) {
    const float factor = data.Gameplay.AffinitySuperChargeBonus.at(player.GetAffinitySkillLevel(color));
    const auto value = static_cast<float>(explosion.CalculateColorExplosionChain(static_cast<int>(color)));
    // The factor is lowered by 1 because the total for every colour already counts these gems
    // once. At a factor of 1.5, 5 gems add 2, cut from 2.5. The cut is made for each colour, so
    // two such colours add 4, not 5.
    bonus += static_cast<int>(value * (factor - 1));
  }
  return bonus;
}

void ChargeByAmount(SkillChargeHolder& holder, const Player& player, const ExplosionChainInfo& explosion,
                    const BattleData& data) {
  // A holder tied to one colour gains only from that colour; the affinity bonus is reserved for
  // colour N.
  int amount = explosion.CalculateColorExplosionChain(holder.ChargeColor);
  if (holder.ChargeColor == static_cast<int>(GemColorCode::N))
    amount += AffinityBonus(player, explosion, data);
  holder.AddCharge(amount, NO_AFFINITY, 0, 0);
}

void ChargeByPowerGems(SkillChargeHolder& holder, const Player& player, const ExplosionChainInfo& explosion) {
  for (const PowerGemExplosionData& gem : explosion.AbilityPowerGemPieces) {
    if (!holder.CheckChargeData(gem)) continue;
    // One accepted power gem is worth a whole charge. The level comes from the gem's own colour,
    // and the position is its middle cell: posX 2 with width 3 gives 3.
    holder.AddCharge(holder.MaxCharge(), player.GetAffinitySkillLevel(static_cast<GemColorCode>(gem.color)),
                     gem.posX + gem.width / 2, gem.posY + gem.height / 2);
  }
}

SkillID NormalAttackOfSize(int size) {
  // Tested from the largest size down, as a heavy attack would also pass the medium test. Both
  // limits are inclusive.
  if (size >= Constants::NUMGEMSFORHEAVYATTACK) return SkillID::NormalAttackHeavy;
  if (size >= Constants::NUMGEMSFORMEDIUMATTACK) return SkillID::NormalAttackMedium;
  return SkillID::NormalAttackLight;
}

}  // namespace

void GameRoom::ChargeSkills(int side, const ExplosionChainInfo& explosion) {
  Player& player = *Players[side];
  // Slots without a skill are empty optionals and are skipped.
  for (auto& holder : player.SkillCharges) {
    if (!holder) continue;
    if (holder->Type == SkillChargeType::Cumulative) {
      ChargeByAmount(*holder, player, explosion, *data);
    } else {
      ChargeByPowerGems(*holder, player, explosion);
    }
  }

  // A diamond dropped on the bare floor destroys nothing, and is rewarded for that.
  const bool isTechBonus = explosion.IsDiamondCrash && explosion.ExplosionByColor.size() == 1;
  if (isTechBonus) {
    // The bonus comes on top of the normal charge. It is a share of a full charge, cut to a whole
    // number: 25% of 50 adds 12.
    SkillChargeHolder& super = SuperOf(player);
    const float bonus = static_cast<float>(super.MaxCharge()) * data->Garbage.TechSkillChargePercentage;
    super.AddCharge(static_cast<int>(bonus), NO_AFFINITY, 0, 0);
  }
}

void GameRoom::SendSuperChargeUpdate(int side) {
  const SkillChargeHolder& super = SuperOf(*Players[side]);
  // Both numbers are converted before dividing, as integer division would give 0 until the super
  // is full. A charge of 30 out of 40 is sent as 0.75.
  const float fraction = static_cast<float>(super.CurrentCharge) / static_cast<float>(super.MaxCharge());
  Report(side, MessageCode::P1SuperChargeResponse, MessageCode::P2SuperChargeResponse,
         [fraction](Packet& packet, int) { packet.Push(double{fraction}); });
}

void GameRoom::TriggerSkills(int side) {
  for (auto& holder : Players[side]->SkillCharges) {
    while (holder && holder->AutoUse && holder->CanUseCharge()) {
      // A support appears once with all its uses; any other skill plays once for each.
      const bool useAll = IsSupportSkill(holder->skillID);
      // Worked out before UseCharge, which changes the charge that is divided here. A support with
      // 25 charge and a maximum of 10 gets 2 uses in one message; another skill goes round the
      // loop again for as long as CanUseCharge allows.
      const int uses = useAll ? holder->CurrentCharge / holder->MaxCharge() : 1;
      const int affinityLevel = holder->UseCharge(useAll);
      ApplyAttackToPlayer(side, holder->skillID, affinityLevel, uses, holder->BoardPosition);
    }
  }
}

void GameRoom::ActivateSuper(int side) {
  SkillChargeHolder& super = SuperOf(*Players[side]);
  // A request without enough charge is ignored and gets no reply.
  if (super.CanUseCharge()) ApplyAttackToPlayer(side, SkillID::SkillSuper, super.UseCharge(false), 1, {});
}

void GameRoom::ChargeSuperForTutorial(int side) {
  // The room's mode is the game's own while the room runs inside it, and a battle server never plays the
  // tutorial, so a peer cannot fill its super this way.
  if (CurrentGameMode != GameMode::TutorialMatch) return;
  SkillChargeHolder& super = SuperOf(*Players[side]);
  // A whole charge is added, whatever the super already holds.
  super.AddCharge(super.MaxCharge(), NO_AFFINITY, 0, 0);
  SendSuperChargeUpdate(side);
}

// This and the normal attack only decide and announce the effect. Health changes when the client reports
// that the blow has landed.
void GameRoom::ApplyAttackToPlayer(int attacker, SkillID skill, int affinityLevel, int uses,
                                   Pair<int, int> position) {
  // The effect waits in the attacker's queue for PerformQueuedEffect. The health changes below are
  // therefore those recorded so far, taken once so that both receivers get the same figures.
  Players[attacker]->QueueAbilityAction(skill, affinityLevel, uses);
  const PerSide<int> changes = TakeHealthChanges();
  Report(attacker, MessageCode::P1SuccessfulSkillResponse, MessageCode::P2SuccessfulSkillResponse,
         [&](Packet& packet, int receiver) {
           packet.Push(skill);
           PushBothHealths(packet, receiver, changes);
           packet.Push(position.x());
           packet.Push(position.y());
         });
}

void GameRoom::ApplyNormalAttack(int attacker, int size) {
  // An explosion that yields no gems for an attack queues nothing and sends nothing.
  if (size < 1) return;
  const SkillID attack = NormalAttackOfSize(size);
  Players[attacker]->QueueNormalAttack(attack);

  const int defender = GetOpponentID(attacker);
  // Only the defender's health is sent, and both clients get the same numbers.
  const int change = -Players[defender]->SumHealthChanges();
  Report(attacker, MessageCode::P1NormalAttackResponse, MessageCode::P2NormalAttackResponse,
         [&](Packet& packet, int) {
           packet.Push(attack);
           PushHealth(packet, defender, change);
         });
}

// The sides record damage as positive; messages carry it as negative.
GameRoom::PerSide<int> GameRoom::TakeHealthChanges() {
  // The result is indexed by side, not by receiver. If side 0 has recorded 40 damage and side 1
  // none, it is {-40, 0}.
  return {-Players[PlayerIndex::One]->SumHealthChanges(), -Players[PlayerIndex::Two]->SumHealthChanges()};
}

void GameRoom::PushHealth(Packet& packet, int side, int change) const {
  packet.Push(change);
  packet.Push(Players[side]->Health());
  packet.Push(Players[side]->MaxHealth());
}

void GameRoom::PushBothHealths(Packet& packet, int receiver, const PerSide<int>& changes) const {
  // The receiver's own figures come first, so side 1 gets side 1's and then side 0's. That is why
  // the changes must be looked up by side.
  for (const int side : {receiver, GetOpponentID(receiver)}) {
    PushHealth(packet, side, changes[side]);
  }
}

}  // namespace tarvocore
