/*
 * Ties the overstack and stun effect settings to the keys under which authored data stores them.
 */
#include "game/battle/director/battle_vfx_data.h"

namespace tarvo {

void BattleVFXData::Describe(Fields& fields) {
  // Each key is spelled like its field. Data already written under a key is found by that string,
  // so changing one here means changing the data too.
  fields.Optional("OverstackCutVFX", OverstackCutVFX);
  fields.Optional("OverstackExplosionVFX_1x1", OverstackExplosionVFX_1x1);
  fields.Optional("OverstackBreakVFX", OverstackBreakVFX);
  fields.Optional("OverstackAnimDelay", OverstackAnimDelay);
  fields.Optional("OverstackFlashFXDelay", OverstackFlashFXDelay);
  fields.Optional("OverstackAnimFXPosOffset", OverstackAnimFXPosOffset);
  fields.Optional("OverstackAnimFXAngOffset", OverstackAnimFXAngOffset);
  fields.Optional("OverstackAnimVFX", OverstackAnimVFX);
  fields.Optional("OverstackAnimFlashVFX", OverstackAnimFlashVFX);
  fields.Optional("StunOnGemVFX", StunOnGemVFX);
  fields.Optional("StunOffGemVFX", StunOffGemVFX);
}

}  // namespace tarvo
