/*
 * Runs one character's animations and health side by side. An attack queues its health changes
 * under the animation's hash and asks the gate to start that animation; the changes stay queued
 * until they are popped by the same hash. The gate compares priorities with the latest request or,
 * once that has expired, with the animator's tagged state. Health is kept as a landed value plus a
 * sum still announced, and an update sends the HUD the difference between the old and new clamped
 * values. The remaining methods handle visibility, joints, materials and state effects.
 */
#include "game/battle/character/battle_character_controller.h"

#include "base/log.h"
#include "base/random_source.h"
#include "engine/anim/animator.h"
#include "engine/render/camera.h"
#include "engine/render/renderer.h"
#include "game/battle/character/character_state_effects_controller.h"
#include "game/battle/director/battle_manager.h"
#include "game/battle/hud/battle_hud.h"

namespace tarvo {

using namespace CharacterAnimTypeExtension;
using tarvocore::AbilityOverTimeTypes;
using tarvocore::SkillID;

const RegisterComponent<BattleCharacterController> REGISTRATION("BattleCharacterController");

void BattleCharacterController::Start() {
  if (CinematicCamera) CinematicCamera->SetEnabled(false);

  const AnimatorController* clips = StateMachine ? StateMachine->Controller().get() : nullptr;
  // Both clips are required together: a character with only one of them gets neither idle loop.
  if (clips && clips->OverriddenClip("Idle 2") && clips->OverriddenClip("Idle 3")) {
    StartRoutine(IdleAnimationRandimization(5, 7, CharacterAnimType::Idle_2));
    StartRoutine(IdleAnimationRandimization(10, 14, CharacterAnimType::Idle_3));
  }
}

void BattleCharacterController::Update() {
  // With a delay of 1, the first update after a request only counts down and the second one
  // forgets the request.
  if (animationClearDelayFrames > 0) {
    --animationClearDelayFrames;
  } else {
    animationTriggeredThisFrame = CharacterAnimType::None;
  }
}

Routine BattleCharacterController::IdleAnimationRandimization(int minSeconds, int maxSeconds,
                                                              CharacterAnimType variant) {
  while (true) {
    co_await Seconds(static_cast<float>(Engine::Random().Range(minSeconds, maxSeconds)));
    // Goes straight to the animator, so the variant neither passes the gate nor counts as a
    // requested animation.
    if (StateMachine) StateMachine->SetTrigger(EnumName(variant));
  }
}

void BattleCharacterController::PlayAnimation(CharacterAnimType animType) {
  if (!StateMachine || animType == CharacterAnimType::None) return;
  const bool continuesCombo = ComboNextAttack && IsComboableAttack(animType);
  if (!continuesCombo && !Admits(animType)) {
    Log::Info("Play animation bypassed: {}", EnumName(animType));
    return;
  }

  // A hit reaction that has not begun yet would otherwise cut into the animation that outranks it.
  if (CanInterruptSelf(animationTriggeredThisFrame)) {
    StateMachine->ResetTrigger(EnumName(animationTriggeredThisFrame));
  }
  if (continuesCombo) {
    // Jumps straight into the state instead of waiting for a transition. The offsets come as a
    // fresh map, so `[]` yields 0 for a type that has none.
    StateMachine->Play(EnumName(animType), BuildAnimComboStartOffsets()[animType]);
  } else {
    StateMachine->ResetTrigger(EnumName(CharacterAnimType::Reset));
    StateMachine->SetTrigger(EnumName(animType));
  }
  animationTriggeredThisFrame = animType;
  animationClearDelayFrames = ANIMATION_CLEAR_DELAY_FRAMES;
}

void BattleCharacterController::PlayAnimation(std::string_view triggerName) {
  PlayAnimation(Parse(triggerName));
}

bool BattleCharacterController::Admits(CharacterAnimType animType) const {
  // Two different animations of equal priority refuse each other; only the same type may restart,
  // and only if it can interrupt itself.
  const CharacterAnimType current = GetCurrentAnimationType();
  return Priority(animType) > Priority(current) || (animType == current && CanInterruptSelf(animType));
}

CharacterAnimType BattleCharacterController::GetCurrentAnimationType() const {
  // The animator still reports the old state just after a trigger is set, so the pending request
  // is answered first. Otherwise a second call in that gap would be measured against the wrong
  // priority.
  if (animationTriggeredThisFrame != CharacterAnimType::None || !StateMachine)
    return animationTriggeredThisFrame;
  return FromHash(StateMachine->CurrentState().TagHash);
}

bool BattleCharacterController::GetAnimatorState(std::string_view stateName) const {
  return StateMachine && StateMachine->GetBool(stateName);
}

void BattleCharacterController::SetAnimatorState(std::string_view stateName, bool value) {
  if (!StateMachine) return;
  StateMachine->ResetTrigger(EnumName(CharacterAnimType::Idle_2));
  StateMachine->ResetTrigger(EnumName(CharacterAnimType::Idle_3));
  StateMachine->SetBool(stateName, value);
}

void BattleCharacterController::SetAnimTypeForSkill(SkillID skillId, CharacterAnimType animType) {
  skillAnimMap[skillId] = animType;
}

CharacterAnimType BattleCharacterController::GetAnimTypeForSkill(SkillID skillId) const {
  const auto found = skillAnimMap.find(skillId);
  // An unmapped skill gives `None`, which `PlayAnimation` ignores.
  return found == skillAnimMap.end() ? CharacterAnimType::None : found->second;
}

std::map<CharacterAnimType, float> BattleCharacterController::BuildAnimComboStartOffsets() const {
  std::map<CharacterAnimType, float> offsets;
  if (!Definition) return offsets;
  for (const auto& [animType, offset] : Definition->animComboStartOffsets) {
    offsets[animType] = offset;
  }
  return offsets;
}

void BattleCharacterController::AnimationStateEntered(CharacterAnimType animType) {
  // Set before the event, so that listeners already see the new state.
  CurrentAnimationState = animType;
  OnAnimationStateEnter(animType);
}

void BattleCharacterController::AnimationStateUpdated(CharacterAnimType animType, float normalizedTime) {
  OnAnimationStateUpdate(animType, normalizedTime);
}

void BattleCharacterController::AnimationStateExited(CharacterAnimType animType) {
  // If the next state was entered before this one is left, the field already names the newer state
  // and must keep it.
  if (CurrentAnimationState == animType) CurrentAnimationState = CharacterAnimType::None;
  OnAnimationStateExit(animType);
}

float BattleCharacterController::ShareOfMaxHealth(int amount) const {
  return maxHealth == 0 ? 0 : static_cast<float>(amount) / static_cast<float>(maxHealth);
}

void BattleCharacterController::SetHealth(int max, int start) {
  maxHealth = max;
  health = start < 0 ? max : start;
  announcedChange = 0;
}

int BattleCharacterController::HealthAfter(int change) const {
  // The ceiling is the larger of health and maximum, so health that starts above the maximum is
  // not cut down by a change. At 90 of 100, +30 gives 100; at 120 of 100, -10 gives 110 and +5
  // stays at 120.
  return std::min(health + change, std::max(health, maxHealth));
}

// A `Top` change is only announced, and the matching `Bottom` change later moves it into health.
// From 100 of 100, `Top` -30 leaves health at 100 and visual health at 70; `Bottom` -30 then makes
// health 70 and the announced sum 0, so visual health stays at 70. Any other layer changes health
// at once and leaves the announced sum alone.
void BattleCharacterController::UpdateHealth(int healthDelta, HealthBarLayer layer) {
  const int oldHealth = health;
  const int oldVisualHealth = VisualHealth();
  if (layer == HealthBarLayer::Top) {
    announcedChange += healthDelta;
  } else {
    health = HealthAfter(healthDelta);
    if (layer == HealthBarLayer::Bottom) announcedChange -= healthDelta;
  }

  // Health is already booked here, so without a HUD only the display is skipped.
  BattleHud* hud = BattleManager::instance()->Hud;
  if (!hud) return;
  // The bar is told only what it has room to show, or it would drift at either end.
  const auto shown = [this](int amount) { return std::clamp(amount, 0, std::max(maxHealth, 0)); };
  // At 10 of 100, a hit of -30 leaves health at -20, but the bar moves by only -10.
  const int bottomChange = shown(health) - shown(oldHealth);
  const int topChange = shown(VisualHealth()) - shown(oldVisualHealth);
  const auto moveBar = [&](int change, HealthBarLayer barLayer) {
    if (change != 0) hud->UpdateHealthBar(PlayerSideLeft ? 0 : 1, change, maxHealth, barLayer);
  };
  // The two layers can differ even for an immediate change. At 90 of 100 with +30 announced, -10
  // lowers health to 80 while visual health stays capped at 100, so only the bottom layer moves.
  if (topChange == bottomChange && layer == HealthBarLayer::AllImmediate) {
    moveBar(topChange, layer);
  } else {
    moveBar(topChange, HealthBarLayer::Top);
    moveBar(bottomChange, HealthBarLayer::Bottom);
  }

  // The kicker shows the full change, not the clamped one, and a mere announcement shows none.
  if (healthDelta != 0 && (layer == HealthBarLayer::Bottom || layer == HealthBarLayer::AllImmediate)) {
    hud->ShowDamageKicker(PlayerSideLeft, healthDelta, ShareOfMaxHealth(healthDelta));
  }
}

void BattleCharacterController::CancelPendingChanges() {
  damageTracker.clear();
  // Announcing the opposite brings the sum to 0: with -30 pending, +30 is added, and the top layer
  // returns to the landed health.
  UpdateHealth(-announcedChange, HealthBarLayer::Top);
}

void BattleCharacterController::ActivateAbility(CharacterAnimType animType, int selfHealthDelta,
                                                int opponentHealthDelta) {
  // Queued before the gate is asked, so the changes wait even if the animation is refused.
  // Repeated attacks of one type are popped in the order they were made.
  damageTracker[Hash(animType)].push({selfHealthDelta, opponentHealthDelta});
  PlayAnimation(animType);
}

bool BattleCharacterController::HaveDamageInTracker(int animTypeHash) const {
  const auto waiting = damageTracker.find(animTypeHash);
  return waiting != damageTracker.end() && !waiting->second.empty();
}

BattleCharacterController::HealthChange BattleCharacterController::PopFromDamageTracker(int animTypeHash) {
  // Checking first keeps `front` and `pop` off an empty queue, and keeps `[]` from adding an entry
  // for an unknown hash.
  if (!HaveDamageInTracker(animTypeHash)) return {};
  auto& waiting = damageTracker[animTypeHash];
  const HealthChange oldest = waiting.front();
  waiting.pop();
  return oldest;
}

void BattleCharacterController::SetActive(bool state) {
  GetNode().SetActive(state);
  OnActiveChanged(state);
}

void BattleCharacterController::SetVisibility(bool state) {
  for (Renderer* renderer : GetNode().GetAllInChildren<Renderer>()) {
    renderer->SetEnabled(state);
  }
}

void BattleCharacterController::SetVisibleAfterFrames(bool state, int frames) {
  StartRoutine(CallActionAfterFrames(frames, [this, state] { SetVisibility(state); }));
}

// The action is taken by value, so the coroutine holds its own copy across the waits. A count of 0
// or less runs it without waiting.
Routine BattleCharacterController::CallActionAfterFrames(int frames, std::function<void()> action) {
  for (int frame = 0; frame < frames; ++frame) {
    co_await EndOfFrame();
  }
  action();
}

Node* BattleCharacterController::GetJoint(std::string jointName, bool mirrored) {
  return TransformExtensions::GetCharacterJoint(GetNode(), std::move(jointName), mirrored, &joints);
}

void BattleCharacterController::SetShaderParamsOnLoad() {
  if (PlayerSideLeft) return;
  constexpr int RIGHT_SIDE_STENCIL = 2;
  for (Renderer* renderer : GetNode().GetAllInChildren<Renderer>()) {
    for (const auto& material : renderer->MaterialInstances()) {
      // Negates the present value, so a second call on the same materials would turn the rim light
      // back.
      material->SetFloat("_RimVectorX", -material->GetFloat("_RimVectorX"));
      material->SetInt("_StencilMask", RIGHT_SIDE_STENCIL);
    }
  }
}

void BattleCharacterController::InitializeStateEffectsController(const tarvocore::PlayerLoadout& self,
                                                                 const tarvocore::PlayerLoadout& opponent) {
  StateEffectsController = GetNode().GetOrAdd<CharacterStateEffectsController>();
  StateEffectsController->Initialize(*this, self, opponent);
  damageTracker.clear();
}

void BattleCharacterController::UpdateStatusEffects(const Statuses& statuses) {
  if (!StateEffectsController) return;
  // Walks the whole enum rather than `statuses`, because the effects to stop are those missing
  // from it. Nothing is started here.
  for (const EnumEntry& entry : EnumEntries<AbilityOverTimeTypes>()) {
    const auto type = static_cast<AbilityOverTimeTypes>(entry.value);
    if (!statuses.contains(type) && StateEffectsController->IsEffectActive(type)) {
      StateEffectsController->StopEffect(type);
    }
  }
}

}  // namespace tarvo
