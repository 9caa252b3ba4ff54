/*
 * Turns a hit into one screen flash: the sign and size of the health change choose one of four
 * animators, whose node is then switched on and played from its start state. Pausing works on the
 * speed of all four at once.
 */
#include "game/battle/widgets/damage_flicker.h"

#include "engine/anim/animator.h"
#include "game/backend/game_data.h"

namespace tarvo {
namespace {

const RegisterComponent<DamageFlicker> REGISTRATION("DamageFlicker");

}  // namespace

void DamageFlicker::Describe(Fields& fields) {
  fields.Required("damageFlickerHigh", damageFlickerHigh);
  fields.Required("damageFlickerMed", damageFlickerMed);
  fields.Required("damageFlickerLow", damageFlickerLow);
  fields.Required("opponentFlicker", opponentFlicker);
}

std::array<Animator*, 4> DamageFlicker::Flickers() const {
  return {damageFlickerHigh, damageFlickerMed, damageFlickerLow, opponentFlicker};
}

void DamageFlicker::OnCreate() {
  for (Animator* flicker : Flickers())
    flicker->GetNode().SetActive(false);
}

Animator* DamageFlicker::FlickerFor(bool isPlayerOne, float dmgPercent) const {
  // The opponent has a single strength, and a change of exactly 0 shows nothing for him, while for
  // player one it counts as a light hit.
  if (!isPlayerOne) return dmgPercent < 0 ? opponentFlicker : nullptr;
  if (dmgPercent > 0) return nullptr;
  const auto& limits = GameData::Gameplay();
  // Damage is negative, hence the negated limits. With limits of 0.1 and 0.3, -0.05 is low, -0.2
  // medium and -0.5 high; a hit exactly on a limit takes the stronger flash.
  if (dmgPercent > -limits.AttackLightPercent) return damageFlickerLow;
  return dmgPercent > -limits.AttackMediumPercent ? damageFlickerMed : damageFlickerHigh;
}

void DamageFlicker::OnHitFlicker(bool isPlayerOne, float dmgPercent) {
  Animator* flicker = FlickerFor(isPlayerOne, dmgPercent);
  if (!flicker) return;
  flicker->GetNode().SetActive(true);
  flicker->Play(FLICKER_STATE_START);
}

void DamageFlicker::PauseFlicker(bool isPaused) {
  for (Animator* flicker : Flickers())
    flicker->SetSpeed(isPaused ? 0 : 1);
}

}  // namespace tarvo
