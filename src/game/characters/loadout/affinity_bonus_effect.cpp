/*
 * Switches the parts of a light by two flags: each side's setter stores its flag, switches its own
 * part and then reapplies the middle, which it lights only while both flags are true.
 */
#include "game/characters/loadout/affinity_bonus_effect.h"

namespace tarvo {
namespace {

const RegisterComponent<AffinityBonusEffect> REGISTRATION("AffinityBonusEffect");

}  // namespace

void AffinityBonusEffect::Describe(Fields& fields) {
  fields.Optional("leftObject", leftObject);
  fields.Optional("rightObject", rightObject);
  fields.Optional("centerObjects", centerObjects);
  fields.Optional("colorCode", colorCode);
}

// Going through the setters also switches off parts that the scene left active, not just the
// flags.
void AffinityBonusEffect::OnCreate() {
  SetHasLeftBonus(false);
  SetHasRightBonus(false);
}

void AffinityBonusEffect::SetHasLeftBonus(bool value) {
  hasLeftBonus = value;
  if (leftObject) leftObject->SetActive(value);
  SetFullBonus(HasFullBonus());
}

void AffinityBonusEffect::SetHasRightBonus(bool value) {
  hasRightBonus = value;
  if (rightObject) rightObject->SetActive(value);
  SetFullBonus(HasFullBonus());
}

void AffinityBonusEffect::SetFullBonus(bool state) {
  for (const auto& center : centerObjects) {
    if (center) center->SetActive(state);
  }
}

}  // namespace tarvo
