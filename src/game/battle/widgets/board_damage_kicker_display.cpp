/*
 * Shows one damage or heal number from a pool and hands it back when its animator reports a state
 * entry. Play sets the text, font, place and animator parameters, and keeps the pool that
 * DoneAnimating later despawns into.
 */
#include "game/battle/widgets/board_damage_kicker_display.h"

#include "engine/anim/animator.h"
#include "engine/text/font.h"
#include "engine/text/label.h"
#include "game/backend/game_data.h"
#include "game/battle/effects/pool_manager.h"
#include "game/shell/transitions/generic_animation_callback.h"

namespace tarvo {
namespace {

const RegisterComponent<BoardDamageKickerDisplay> REGISTRATION("BoardDamageKickerDisplay");

int IntensityOf(float damagePercent) {
  const auto& limits = GameData::Gameplay();
  // The light limit belongs to the lowest step and the medium limit to the highest: with limits of
  // 0.1 and 0.3, 0.1 gives 0, 0.2 gives 1 and 0.3 gives 2.
  if (damagePercent <= limits.AttackLightPercent) return 0;
  return damagePercent < limits.AttackMediumPercent ? 1 : 2;
}

}  // namespace

void BoardDamageKickerDisplay::Describe(Fields& fields) {
  fields.Required("TextField", textField);
  fields.Required("fontDamage", fontDamage);
  fields.Required("fontHeal", fontHeal);
}

void BoardDamageKickerDisplay::OnCreate() {
  Get<GenericAnimationCallback>()->onStateEnter.Subscribe(this, &BoardDamageKickerDisplay::DoneAnimating);
}

void BoardDamageKickerDisplay::Play(const BoardDamageKickerInfo& info, PoolManager& fromPool, bool delayed) {
  using enum BoardDamageKickerInfo::DamageType;
  pool = fromPool;
  textField->SetText(std::to_string(std::abs(info.Damage)));
  // The text drops the sign, so the font alone tells a heal from damage; 0 takes the damage font.
  textField->SetFont(info.Damage > 0 ? fontHeal : fontDamage);
  GetNode().SetLocalPosition(info.BoardPosition);

  Animator& animator = *Get<Animator>();
  const bool isOnGem = info.TypeOfDamage == Normal || info.TypeOfDamage == Ability;
  animator.SetInteger("intensity", IntensityOf(info.DamagePercent));
  animator.SetBool("gem", isOnGem);
  if (isOnGem) animator.SetBool("delayed", delayed);
}

void BoardDamageKickerDisplay::DoneAnimating(int, int) {
  pool->Despawn(&GetNode());
}

}  // namespace tarvo
