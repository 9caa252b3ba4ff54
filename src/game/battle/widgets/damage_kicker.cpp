/*
 * Fills in a floating number, starts the animation that suits the change, and destroys the node
 * once the animator reports that a state has ended. The subscription made on creation is what ends
 * its life.
 */
#include "game/battle/widgets/damage_kicker.h"

#include "engine/anim/animator.h"
#include "engine/text/font.h"
#include "engine/text/label.h"
#include "game/backend/game_data.h"
#include "game/shell/transitions/generic_animation_callback.h"

namespace tarvo {
namespace {

const RegisterComponent<DamageKicker> REGISTRATION("DamageKicker");

}  // namespace

void DamageKicker::Describe(Fields& fields) {
  fields.Required("dmgText", dmgText);
  fields.Required("fontRed", fontRed);
  fields.Required("fontGreen", fontGreen);
}

void DamageKicker::OnCreate() {
  // The result is used unchecked, so the node must carry a GenericAnimationCallback. The first
  // exit reported, of whatever state, destroys the number.
  Get<GenericAnimationCallback>()->onStateExit.Subscribe(this, &DamageKicker::EndAnimation);
}

std::string_view DamageKicker::TriggerFor(float dmgPercent) {
  const auto& limits = GameData::Gameplay();
  if (dmgPercent > 0) return ANIM_DAMAGE_TRIGGER_HEAL;
  // Only a rise above 0 heals, so a change of exactly 0 lands here as a light hit.
  if (dmgPercent > -limits.AttackLightPercent) return ANIM_DAMAGE_TRIGGER_LOW;
  return dmgPercent > -limits.AttackMediumPercent ? ANIM_DAMAGE_TRIGGER_MED : ANIM_DAMAGE_TRIGGER_HIGH;
}

void DamageKicker::Setup(int dmgAmount, float dmgPercent, bool isHomePlayer) {
  GetNode().SetName(fmt::format("DamageKicker[{}] - {}", isHomePlayer ? "P1" : "P2", dmgAmount));
  dmgText->SetText(std::to_string(std::abs(dmgAmount)));
  // The text has lost its sign, so the font carries it: -250 reads 250 in red, and 0 is red too.
  dmgText->SetFont(dmgAmount > 0 ? fontGreen : fontRed);
  GetNode().SetActive(true);
  Get<Animator>()->SetTrigger(TriggerFor(dmgPercent));
}

}  // namespace tarvo
