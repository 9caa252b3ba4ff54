/*
 * Runs one looping effect on copies that are made up front and kept inactive. StartEffect launches
 * a routine that shows the copies, loops their particle systems and waits until StopEffect clears
 * the flag; it then ends the looping and hides the copies once the last particle is gone.
 * Initialize has to come first, since a start without copies only sets the flag.
 */
#include "game/battle/character/character_state_effect.h"

#include "engine/particles/particle_system.h"
#include "game/battle/character/battle_character_controller.h"
#include "game/battle/rendering/mirror_animation.h"

namespace tarvo {

void CharacterStateEffect::Initialize(BattleCharacterController& character,
                                      const PuzzleDefinition::StateEffect& stateEffectData) {
  CharacterController = character;
  if (!stateEffectData.effectTemplate) return;
  for (const EffectAttachment& attachment : stateEffectData.attachment) {
    Node& copy =
        Instantiate(*stateEffectData.effectTemplate, character.GetJoint(attachment.attachName, false));
    MirrorAnimation::MarkAsVfx(copy);
    copy.ResetLocalTransform();
    copy.SetLocalPosition(attachment.positionOffset);
    copy.SetLocalEuler(attachment.rotationOffset);
    copy.SetActive(false);
    EffectInstance.push_back(copy);
  }
}

void CharacterStateEffect::OnDestroy() {
  // A copy whose joint is missing hangs under nothing that would take it along.
  for (Node* copy : EffectInstance) {
    if (copy) copy->Destroy();
  }
}

void CharacterStateEffect::StartEffect() {
  isActive = true;
  // Ends a run that is still looping or waiting for its last particles, so that two runs never
  // drive the same copies and particle list.
  runRoutine.Stop();
  if (!EffectInstance.empty()) runRoutine = StartRoutine(RunEffect());
}

void CharacterStateEffect::HideEffects(bool hide) {
  for (Node* copy : EffectInstance) {
    if (copy) copy->SetLayerRecursively(Layers::Named(hide ? "OverlayVfx" : "Default"));
  }
}

Routine CharacterStateEffect::RunEffect() {
  SetInstancesActive(true);
  // Each run begins on the Default layer, so hiding that was asked for earlier does not last into
  // it.
  HideEffects(false);
  co_await OnEffectEnabled();
  co_await While([this] { return isActive; });
  co_await OnEffectDisabled();
  SetInstancesActive(false);
}

Routine CharacterStateEffect::OnEffectEnabled() {
  particles.clear();
  for (Node* copy : EffectInstance) {
    if (!copy) continue;
    for (ParticleSystem* system : copy->GetAllInChildren<ParticleSystem>()) {
      system->Looping = true;
      system->Play();
      particles.push_back(system);
    }
  }
  co_await NextFrame();
}

Routine CharacterStateEffect::OnEffectDisabled() {
  for (ParticleSystem* system : particles) {
    if (system) system->Looping = false;
  }
  // A system destroyed in the meantime counts as not alive, so it cannot hold up the end of the
  // run.
  const auto isAlive = [](const ParticleSystem* system) { return system && system->IsAlive(); };
  co_await While([&] { return std::ranges::any_of(particles, isAlive); });
}

void CharacterStateEffect::SetInstancesActive(bool active) {
  for (Node* copy : EffectInstance) {
    if (copy) copy->SetActive(active);
  }
}

}  // namespace tarvo
