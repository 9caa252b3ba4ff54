/*
 * Plays the opponent's reaction to a blow and then starts up to three independent routines: a
 * pause for each fighter and a shake of the opponent. None waits for another; they only overlap in
 * time.
 */
#include "game/battle/events/types/hit_reaction_event_type.h"

#include "engine/anim/animator.h"
#include "engine/anim/clip_player.h"
#include "game/battle/character/battle_character_controller.h"
#include "game/battle/director/battle_manager.h"
#include "game/battle/events/animation_state_event_controller.h"

namespace tarvo {
namespace {

// `reactionIndex` selects from these, and a final hit takes the last, so the fall must stay at the
// end.
constexpr std::array REACTIONS{CharacterAnimType::Get_Hit_1, CharacterAnimType::Get_Hit_2_In};

using Drivers = std::vector<Handle<AnimationDriver>>;

// Handles, because a driver may be destroyed while a pause waits; `SetSpeed` passes over those
// that are gone.
template <class T>
Drivers DriversOf(const Component& character) {
  const auto found = character.GetNode().GetAllInChildren<T>();
  return {found.begin(), found.end()};
}

void SetSpeed(const Drivers& drivers, float speed) {
  for (AnimationDriver* driver : drivers) {
    if (driver) driver->SetSpeed(speed);
  }
}

// Counts game time and not rendered frames: 3 pause frames last 0.1 seconds, about six rendered
// frames at 60 per second. A count of 0 skips the loop.
Routine WaitFrames(int count) {
  for (float t = 0; t < static_cast<float>(count) * HitReactionEventType::WAIT_FRACTION;) {
    t += Time::DeltaTime();
    co_await NextFrame();
  }
}

// `character` is dereferenced only before the first wait; after that the routine relies on the
// driver handles alone.
Routine HitPause(Handle<Component> character, int framesBefore, int frames) {
  const Drivers animators = DriversOf<Animator>(*character);
  const Drivers clipPlayers = DriversOf<ClipPlayer>(*character);
  co_await WaitFrames(framesBefore);
  SetSpeed(animators, 0);
  // A clip player follows its animator by a frame.
  co_await NextFrame();
  SetSpeed(clipPlayers, 0);
  co_await WaitFrames(frames);
  SetSpeed(animators, 1);
  SetSpeed(clipPlayers, 1);
}

Routine Jitter(Handle<Node> jitterer, Curve curve, float duration) {
  for (float t = 0; t < 1 && jitterer;) {
    jitterer->SetLocalPosition({0, 0, curve.Evaluate(t)});
    t += Time::DeltaTime() / duration;
    co_await NextFrame();
  }
  // The loop stops before the curve is read at 1, so the node is put back to its local origin
  // here.
  if (jitterer) jitterer->SetLocalPosition(Vec3(0));
}

}  // namespace

void HitReactionEventType::Describe(Fields& fields) {
  fields.Optional("reactionIndex", reactionIndex);
  fields.Optional("canBeFinalHit", canBeFinalHit);
  fields.Optional("usePauseFrames", usePauseFrames);
  fields.Optional("opponentPrePauseFrames", opponentPrePauseFrames);
  fields.Optional("pauseFrames", pauseFrames);
  fields.Optional("opponentOnlyPauseFrames", opponentOnlyPauseFrames);
  fields.Optional("useJitter", useJitter);
  fields.Optional("jitterDuration", jitterDuration);
  fields.Optional("jitterCurve", jitterCurve);
}

void HitReactionEventType::Invoke(AnimationStateEventController& controller, int,
                                  const AnimationStateEvent&) const {
  BattleCharacterController* attacker = controller.Character();
  BattleCharacterController* opponent =
      attacker ? BattleManager::instance()->GetOtherCharacter(attacker) : nullptr;
  if (!opponent) return;

  // Once a final hit is registered, further blows use `reactionIndex` again.
  const bool isFinalHit = canBeFinalHit && opponent->Health() <= 0 && !opponent->HasRegisteredFinalHit;
  opponent->PlayAnimation(isFinalHit ? REACTIONS.back() : REACTIONS.at(reactionIndex));

  if (usePauseFrames && pauseFrames > 0) {
    // With 2 pre-pause, 6 pause and 3 opponent-only frames, the attacker freezes from about 0 to 8
    // and the opponent from 2 to 11, so they share the 6.
    controller.StartRoutine(HitPause(attacker, 0, opponentPrePauseFrames + pauseFrames));
  }
  if (usePauseFrames && (pauseFrames > 0 || opponentOnlyPauseFrames > 0)) {
    opponent->StartRoutine(HitPause(opponent, opponentPrePauseFrames, pauseFrames + opponentOnlyPauseFrames));
  }
  // On the opponent, who would stay displaced if it ended with a support that leaves the stage.
  if (useJitter && jitterDuration > 0)
    opponent->StartRoutine(Jitter(opponent->Jitterer, jitterCurve, jitterDuration));
}

}  // namespace tarvo
