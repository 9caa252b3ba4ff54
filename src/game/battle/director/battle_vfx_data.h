/*
 * Holds plain settings with no behaviour of their own: Describe lists the fields by key, and they
 * are public for other code to read.
 */
#pragma once

#include <string_view>
#include <vector>

#include "engine/assets/asset.h"
#include "engine/scene/behaviour.h"

namespace tarvo {

/// The effect templates and timings of overstack and stun. Reached through `BattleManager::VFXData`.
class BattleVFXData : public Asset {
 public:
  static constexpr std::string_view KIND = "battle_vfx";

  void Describe(Fields& fields);

  Handle<Node> OverstackCutVFX;
  Handle<Node> OverstackExplosionVFX_1x1;
  // A list, unlike the single nodes around it, so it may be empty or hold several.
  std::vector<Handle<Node>> OverstackBreakVFX;
  float OverstackAnimDelay = 0.2f;
  float OverstackFlashFXDelay = 0.5f;
  Vec3 OverstackAnimFXPosOffset{0};
  Vec3 OverstackAnimFXAngOffset{0};
  Handle<Node> OverstackAnimVFX;
  Handle<Node> OverstackAnimFlashVFX;
  Handle<Node> StunOnGemVFX;
  Handle<Node> StunOffGemVFX;
};

}  // namespace tarvo
