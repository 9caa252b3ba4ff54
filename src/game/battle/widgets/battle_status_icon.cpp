/*
 * Turns the turns and stacks of an effect into what its icon shows. The basic icon is shown or
 * hidden by its stack count alone, the stun icon by its turns alone, since it leaves UpdateStack
 * as the empty base method.
 */
#include "game/battle/widgets/battle_status_icon.h"

#include "engine/text/label.h"
#include "engine/ui/image.h"

namespace tarvo {
namespace {

const RegisterComponent<BattleStatusIconBasic> BASIC("BattleStatusIconBasic");
const RegisterComponent<BattleStatusIconStun> STUN("BattleStatusIconStun");

}  // namespace

void BattleStatusIconBasic::Describe(Fields& fields) {
  fields.Required("countDownImage", countDownImage);
  fields.Required("stackCount", stackCount);
}

void BattleStatusIconBasic::UpdateStack(int value) {
  SetActive(value > 0);
  stackCount->SetText(std::to_string(value));
}

void BattleStatusIconBasic::UpdateDuration(int currentTurn, int maxTurn) {
  // The cast keeps the fraction, so 3 of 4 turns fill 0.75; a maximum of 0 gives an empty fill
  // instead of a division by zero.
  countDownImage->SetFillAmount(maxTurn == 0 ? 0 : static_cast<float>(currentTurn) / maxTurn);
}

void BattleStatusIconStun::Describe(Fields& fields) {
  fields.Optional("sideStunBackground", sideStunBackground);
  fields.Required("stackCount", stackCount);
}

void BattleStatusIconStun::UpdateDuration(int currentTurn, int /*maxTurn*/) {
  SetActive(currentTurn > 0);
  stackCount->SetText(std::to_string(currentTurn));
}

void BattleStatusIconStun::SetActive(bool isActive) {
  if (sideStunBackground) sideStunBackground->SetActive(isActive);
  BattleStatusIcon::SetActive(isActive);
}

}  // namespace tarvo
