/*
 * Checks the character's health as a hit reaction starts and, if none is left, forces the
 * knock-out state, starts the slow motion and plays the death sound. The slow motion is a routine
 * run by the character, so it goes on after the entry call has returned. A flag on the character
 * keeps later hit reactions from starting it all again.
 */
#include "game/battle/behaviours/final_hit_behaviour.h"

#include "engine/anim/animator.h"
#include "game/backend/game_data.h"
#include "game/battle/character/battle_character_controller.h"
#include "game/battle/definitions/puzzle_definition.h"
#include "game/battle/director/battle_manager.h"
#include "game/battle/events/animation_state_event_controller.h"
#include "game/content/audio/audio_manager.h"
#include "game/shell/utils/time_scaler.h"

namespace tarvo {
namespace {

const RegisterStateBehaviour<FinalHitBehaviour> REGISTRATION("FinalHitBehaviour");

Routine FinalHitTimeScale(PuzzleDefinition::FinalHitType finalHitType, int delay) {
  const auto& finalHits = PuzzleDefinition::Instance()->FinalHits;
  const auto finalHit = std::ranges::find(finalHits, finalHitType, &PuzzleDefinition::FinalHit::Type);
  if (finalHit == finalHits.end()) co_return;
  // The routine works on its own copy of the curve, since it runs over many frames.
  const Curve curve = finalHit->Curve;

  co_await RealSeconds(static_cast<float>(delay));
  for (float time = curve.StartTime();
       time < curve.EndTime() && BattleManager::instance()->HasBattleClient();) {
    TimeScaler::SetTimeScale(curve.Evaluate(time));
    // Time advances by unscaled seconds; scaled ones would shrink with the very time scale that
    // this loop sets.
    time += Time::UnscaledDeltaTime();
    co_await NextFrame();
  }
  // Reached also when the battle client goes away before the curve ends, so normal speed returns
  // then too.
  TimeScaler::Reset();
}

}  // namespace

void FinalHitBehaviour::Describe(Fields& fields) {
  fields.Optional("finalHitDelay", finalHitDelay);
}

void FinalHitBehaviour::OnStateEnter(Animator& animator, const AnimatorStateInfo&) {
  const auto* events = animator.Get<AnimationStateEventController>();
  BattleCharacterController* character = events ? events->Character() : nullptr;
  if (!character || character->Health() > 0 || character->HasRegisteredFinalHit) return;

  // In the animation test the flag stays false, so the knock-out can be shown again and again.
  character->HasRegisteredFinalHit = BattleManager::instance()->BattleMode != BattleMode::AnimationTest;
  character->SetAnimatorState(BattleCharacterController::KO_ANIM_STATE, true);
  if (GameData::Gameplay().ShouldUseKOSlowMotion) {
    character->StartRoutine(FinalHitTimeScale(PuzzleDefinition::FinalHitType::Heavy, finalHitDelay));
  }
  if (character->Definition) AudioManager::instance()->PlayOneShot(character->Definition->deathSound);
}

}  // namespace tarvo
