/*
 * Chooses an effect and a target, gets a copy from the controller, places it on a joint, tints it
 * and switches it on, and then arranges for it to be put away or detached. Two sides matter
 * throughout. The side of the event's own character selects the alternative template and offsets,
 * while the side of the target decides the mirroring and the stencil mask. Where there is no
 * character, the side counts as left.
 */
#include "game/battle/events/types/play_vfx_event_type.h"

#include "base/log.h"
#include "engine/particles/particle_system.h"
#include "game/battle/character/battle_character_controller.h"
#include "game/battle/director/battle_manager.h"
#include "game/battle/effects/enforce_transform.h"
#include "game/battle/effects/vfx_manager.h"
#include "game/battle/events/animation_state_event_controller.h"
#include "game/shell/utils/coroutine_runner.h"
#include "game/shell/utils/transform_extensions.h"

namespace tarvo {
namespace {

using enum CharacterAnimType;

constexpr std::array DESCRIPTION_SCREEN_ATTACH_EXCLUDED_STATES{
    Support, Skill_1, Skill_2, Skill_3, Skill_4, Skill_5, Super_1_Intro, Super_1_Outro};

}  // namespace

Node* PlayVfxEventType::GetJoint(const Node& root, std::string jointName, bool mirrored) {
  return TransformExtensions::GetCharacterJoint(root, std::move(jointName), mirrored);
}

float PlayVfxEventType::GetLongestParticleDuration(Node& effect) {
  return ParticleSystem::LongestDuration(effect);
}

Routine PlayVfxEventType::Detach(Handle<Node> effect, float seconds) {
  co_await Seconds(seconds);
  if (effect && effect->IsActiveSelf()) effect->SetParent(nullptr);
}

void PlayVfxEventType::Describe(Fields& fields) {
  fields.Optional("template", effectTemplate);
  fields.Optional("layer", layer);
  fields.Optional("persist", persist);
  fields.Optional("specifyDuration", specifyDuration);
  fields.Optional("duration", duration);
  fields.Optional("attachToOpponent", attachToOpponent);
  fields.Optional("attachToMainCharacter", attachToMainCharacter);
  fields.Optional("useRoot", useRoot);
  fields.Optional("jointName", jointName);
  fields.Optional("attached", attached);
  fields.Optional("detach", detach);
  fields.Optional("detachTime", detachTime);
  fields.Optional("offset", offset);
  fields.Optional("rotOffset", rotOffset);
  fields.Optional("scale", scale);
  fields.Optional("orientWorld", orientWorld);
  fields.Optional("inheritScale", inheritScale);
  fields.Optional("dontFlip", dontFlip);
  fields.Optional("opponentUseAlt", opponentUseAlt);
  fields.Optional("templateAlt", templateAlt);
  fields.Optional("useAltOffset", useAltOffset);
  fields.Optional("altOffset", altOffset);
  fields.Optional("altRotOffset", altRotOffset);
}

void PlayVfxEventType::Invoke(AnimationStateEventController& controller, int stateNameHash,
                              const AnimationStateEvent& animEvent) const {
  if (IsSkippedOutsideBattle(stateNameHash)) return;
  BattleCharacterController* own = controller.Character();
  BattleCharacterController* target = FindTarget(own);
  const bool ownLeft = !own || own->PlayerSideLeft;
  const bool targetLeft = !target || target->PlayerSideLeft;
  // There is no falling back: a character on the right with `opponentUseAlt` and no `templateAlt`
  // plays nothing.
  const Node* source = opponentUseAlt && !ownLeft ? templateAlt : effectTemplate;
  if (!source || (attachToOpponent && !target)) return;

  Node* effect = controller.GetEventObjectInstance(*source, animEvent);
  if (!effect) {
    Log::Warning("Missing vfx instance for: {}", source->Name());
    return;
  }

  // Off and on again restarts the particles, and in between they see nothing of the jump to the new place.
  effect->SetActive(false);
  Place(*effect, FindJoint(target, controller.GetNode()), ownLeft, targetLeft);
  effect->SetLayerRecursively(Layers::Named(layer));
  // Done while the effect is still off, so that the first particles already start in the
  // character's colour.
  SetCharacterColor(*effect, target);
  effect->SetActive(true);
  // By the target's side: an effect that a left character plays on its opponent gets 2.
  VFXManager::SetStencilMask(*effect, targetLeft ? 1 : 2);

  if (!persist)
    controller.DisableInstance(*effect, specifyDuration ? duration : GetLongestParticleDuration(*effect));
  // Run apart from the controller, so that the wait does not depend on the model staying. An
  // effect that is not attached has already lost its parent in `Place`.
  if (attached && detach) CoroutineRunner::RunCoroutine(Detach(effect, detachTime));
}

// Concerns only effects attached through one of the two target flags; others play with or without
// a battle client. Without one, the listed states skip them.
bool PlayVfxEventType::IsSkippedOutsideBattle(int stateNameHash) const {
  if (!attached || !(attachToOpponent || attachToMainCharacter)) return false;
  const CharacterAnimType state = CharacterAnimTypeExtension::FromHash(stateNameHash);
  return !BattleManager::instance()->HasBattleClient() &&
         std::ranges::count(DESCRIPTION_SCREEN_ATTACH_EXCLUDED_STATES, state) > 0;
}

// The opponent wins if both flags are set. A bare model has no target, which `Invoke` accepts
// unless the effect is meant for the opponent.
BattleCharacterController* PlayVfxEventType::FindTarget(BattleCharacterController* own) const {
  if (own && attachToOpponent) return BattleManager::instance()->GetOtherCharacter(own);
  if (own && attachToMainCharacter) return BattleManager::instance()->GetMainCharacter(own);
  return own;
}

Node& PlayVfxEventType::FindJoint(BattleCharacterController* target, Node& model) const {
  const std::string name(useRoot ? VFX_ROOT_NAME : jointName);
  // An opponent is looked up from the attacker's side, and everyone else from their own.
  const bool targetLeft = !target || target->PlayerSideLeft;
  // A left attacker's effect on a right opponent is not mirrored, and neither is one on the left
  // character itself. A right attacker's effect is mirrored in both cases.
  const bool mirrored = attachToOpponent ? targetLeft : !targetLeft;
  Node* joint = target ? target->GetJoint(name, mirrored) : GetJoint(model, name, mirrored);
  if (joint) return *joint;
  // Without the joint, the effect goes to the root of the character it was aimed at, or else to
  // this model.
  return target && (attachToOpponent || attachToMainCharacter) ? target->GetNode() : model;
}

void PlayVfxEventType::Place(Node& effect, Node& joint, bool ownLeft, bool targetLeft) const {
  const bool usesAlt = useAltOffset && !ownLeft;
  // Mirrors across x. On a right target, offset (1, 2, 3) becomes (-1, 2, 3) and rotation (10, 20,
  // 30) becomes (10, -20, -30), because such a reflection reverses turns about y and z but not
  // about x.
  const Vec3 flip(targetLeft || dontFlip ? 1 : -1, 1, 1);
  const Vec3 rotation = (usesAlt ? altRotOffset : rotOffset) * Vec3(1, flip.x, flip.x);

  // Even an effect that will not stay attached is parented first, so that its offset and scale are
  // read in the joint's space.
  effect.SetParent(&joint, Keep::Local);
  effect.SetLocalPosition((usesAlt ? altOffset : offset) * flip);
  effect.SetLocalScale(scale * flip);
  if (orientWorld) {
    effect.SetEuler(rotation);
  } else {
    effect.SetLocalEuler(rotation);
  }
  // Must follow the placement: the effect leaves the joint but keeps the place in the world that
  // it has just been given.
  if (!attached) effect.SetParent(nullptr);

  if (orientWorld || !inheritScale) {
    // A copy can be played more than once, so an existing holder is reused and given the current
    // values.
    auto& holder = effect.GetOrAdd<EnforceTransform>();
    if (orientWorld) {
      holder.enforceRotation = true;
      holder.rotation = rotation;
    }
    if (!inheritScale) {
      holder.enforceScale = true;
      holder.scale = scale * flip;
    }
  }
}

void PlayVfxEventType::SetCharacterColor(Node& effect, const BattleCharacterController* character) {
  if (!character || !character->Definition) return;
  const Gradient& colors = character->Definition->characterEffectColor;
  // A character without colour stops leaves the effect its own colours.
  if (colors.Stops.empty()) return;
  for (ParticleSystem* system : effect.GetAllInChildren<ParticleSystem>()) {
    if (system->GetNode().Tag() == "UseCharacterColor") system->StartColor = colors;
  }
}

}  // namespace tarvo
