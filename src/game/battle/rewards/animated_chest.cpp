/*
 * Drives a chest's pose by setting bool parameters on the animators below its node, either through
 * direct calls or through switches that `Update` watches. The switches are compared with their
 * last seen values, so an unchanged switch does not undo a pose that code has set.
 */
#include "game/battle/rewards/animated_chest.h"

#include "engine/anim/animator.h"

namespace tarvo {
namespace {

const RegisterComponent<AnimatedChest> REGISTRATION("AnimatedChest");

constexpr const char* OPEN = "Open";
constexpr const char* PRE_PURCHASE = "PrePurchase";
constexpr const char* LOOP = "Loop";

}  // namespace

void AnimatedChest::RarityConfiguration::Describe(Fields& fields) {
  fields.Required("RarityName", RarityName);
  fields.Optional("ParticlesForRarity", ParticlesForRarity);
}

void AnimatedChest::Describe(Fields& fields) {
  fields.Optional("open", open);
  fields.Optional("prePurchase", prePurchase);
  fields.Optional("loop", loop);
  fields.Optional("VFXConfig", vfxConfig);
}

void AnimatedChest::Open(bool on) {
  SetParameter(OPEN, on);
}

void AnimatedChest::Prepurchase(bool on) {
  SetParameter(PRE_PURCHASE, on);
}

void AnimatedChest::Loop() {
  // Cleared first, so each setting of the switch gives one jolt rather than one per frame.
  loop = false;
  SetParameter(LOOP, true);
}

void AnimatedChest::SetParticles(std::string_view particleGroupName) {
  for (const auto& [rarity, particles] : vfxConfig) {
    // A rarity that matches no entry hides every group.
    if (particles) particles->SetActive(rarity == particleGroupName);
  }
}

void AnimatedChest::Update() {
  if (std::exchange(lastOpen, open) != open) Open(open);
  if (std::exchange(lastPrePurchase, prePurchase) != prePurchase) Prepurchase(prePurchase);
  if (loop) Loop();
}

void AnimatedChest::SetParameter(std::string_view name, bool value) {
  // The animators are looked up on first use and then kept; while none are found, each call
  // searches again.
  if (animators.empty()) {
    const auto found = GetNode().GetAllInChildren<Animator>();
    animators.assign(found.begin(), found.end());
  }
  for (const auto& animator : animators) {
    if (animator) animator->SetBool(name, value);
  }
}

}  // namespace tarvo
