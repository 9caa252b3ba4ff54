// What the characters' animation events do on the stage, outside a running battle.

#include <gmock/gmock.h>

#include "engine/render/material.h"
#include "game/battle/cinematics/super_bkgd_manager.h"
#include "game/battle/events/animation_state_event_controller.h"
#include "game/battle/events/types/play_vfx_event_type.h"
#include "game/battle/events/types/update_super_background_event_type.h"
#include "stage_test.h"

namespace tarvo {
namespace {

using enum CharacterAnimType;
using CharacterAnimTypeExtension::Hash;

class EventTypesTest : public StageTest {
 protected:
  static AnimationStateEventController& EventsOf(const BattleCharacterController& character) {
    return *character.GetNode().GetInChildren<AnimationStateEventController>();
  }

  // Makes the event carry the kind of data that belongs to the type and returns it for filling in.
  // The cast is unchecked, so T has to be the class that goes with the type, and the type has to
  // be set before the data is fetched.
  template <class T>
  static T& Payload(AnimationStateEvent& event, eAnimationStateEventType type) {
    event.UpdateEventType(type);
    return static_cast<T&>(*event.GetAnimationStateEventType());
  }
};

// Two characters are looked at, each with a move of its own: the fighter with an attack and the
// other one with its support move. Nothing is played, so whatever is found was made when the
// models started.
TEST_F(EventTypesTest, AModelStartsWithAllItsEventsAndTheirEffectsMadeBeforehand) {
  auto& vekt = Enter("vekt_01", true);
  auto& doral = Enter("doral_01", true, false);
  doral.SetActive(true);
  RunFrames(2);
  for (const auto& [character, move] : {std::pair(&vekt, Attack_1), std::pair(&doral, Support)}) {
    SCOPED_TRACE(EnumName(move));
    auto& events = EventsOf(*character);
    EXPECT_TRUE(events.IsCachingInstances);
    const auto moveEvents = events.GetStateEvents(Hash(move));
    // Exactly one, so events that were added twice would fail here as well as events that were
    // left out.
    EXPECT_EQ(std::ranges::count(moveEvents, eAnimationStateEventType::TriggerEffect,
                                 &AnimationStateEvent::EventType),
              1);
    const auto children = events.GetNode().Children();
    EXPECT_GT(std::ranges::count_if(children,
                                    [](const Node* child) {
                                      return !child->IsActiveSelf() && child->Name().starts_with("fx_");
                                    }),
              0)
        << "the effects wait, switched off, under the model";
  }
}

// Each case invokes one event by hand and looks for the effect on the expected joint. The side is
// 1 for a wearer on the left and -1 for one on the right, and it multiplies the x offset, the x
// scale and the y and z angles. On the right an offset of (0.5, 0.2, 0) becomes (-0.5, 0.2, 0),
// and angles of 30 and 40 become -30 and -40.
TEST_F(EventTypesTest, AnEffectIsAuthoredForTheLeftAndMirroredForTheRight) {
  auto& left = Enter("vekt_01", true);
  auto& right = Enter("brume_01", false);
  Node& hit = Templates::Load("effects/combat/hit");
  Node& heal = Templates::Load("effects/combat/heal");
  const struct {
    BattleCharacterController* attacker;
    bool onOpponent;
    CharacterAnimType state;
    BattleCharacterController* wearer;  ///< Null when nothing is to be shown.
    const char* joint;
    float side;
    const Node* shown;
  } cases[] = {
      {&left, false, Attack_1, &left, "l_hand", 1, &hit},
      {&right, false, Attack_1, &right, "r_hand", -1, &heal},
      // An opponent's joint is found as the attacker sees it, but the placement follows where it stands.
      {&left, true, Attack_1, &right, "l_hand", -1, &hit},
      {&right, true, Attack_1, &left, "r_hand", 1, &heal},
      // Away from a battle a skill shows only what it does to the character itself.
      {&left, true, Skill_1, nullptr, "", 0, nullptr},
      {&left, false, Skill_1, &left, "l_hand", 1, &hit},
  };
  for (const auto& [attacker, onOpponent, state, wearer, joint, side, shown] : cases) {
    SCOPED_TRACE(fmt::format("{} on {} in {}", attacker == &left ? "left" : "right",
                             onOpponent ? "the opponent" : "itself", EnumName(state)));
    AnimationStateEvent event;
    auto& vfx = Payload<PlayVfxEventType>(event, eAnimationStateEventType::PlayVFX);
    vfx.effectTemplate = &hit;
    vfx.templateAlt = &heal;
    // The alternative effect goes with the attacker's side and not with the wearer's: in the table
    // the left attacker shows the hit even on its opponent, and the right attacker shows the heal
    // in both of its cases.
    vfx.opponentUseAlt = true;
    vfx.attached = true;
    vfx.attachToOpponent = onOpponent;
    vfx.useRoot = false;
    vfx.jointName = "l_hand";
    vfx.offset = {0.5f, 0.2f, 0};
    vfx.orientWorld = false;
    vfx.rotOffset = {0, 30, 40};
    auto& events = EventsOf(*attacker);
    // Models start with this flag on, as the test above expects, so it is cleared before the event
    // is invoked.
    events.IsCachingInstances = false;

    vfx.Invoke(events, Hash(state), event);
    // Searching the whole scene by name works only because every case that shows an effect waits
    // at its end until that effect is gone.
    if (!wearer) {
      EXPECT_FALSE(FindNode(hit.Name()));
      continue;
    }
    Node& at = *wearer->GetJoint(joint, false);
    // A new effect is the joint's last child. The count is tested first because back() must not be
    // called on an empty list.
    ASSERT_TRUE(at.ChildCount() > 0 && at.Children().back()->Name() == shown->Name());
    // A handle can be asked later whether its node still exists, which a plain reference could not
    // tell once the effect is put away.
    const Handle<Node> effect = at.Children().back();
    EXPECT_EQ(effect->LocalPosition(), Vec3(0.5f * side, 0.2f, 0));
    EXPECT_EQ(effect->LocalScale(), Vec3(side, 1, 1));
    const Vec3 euler = effect->LocalEuler();
    // Angles may come back a full turn away from what was set. The remainder brings the difference
    // into -180 to 180, so 330 read for an expected -30 gives 360 and then 0.
    EXPECT_NEAR(std::remainder(euler.y - 30 * side, 360.0f), 0, 0.01);
    EXPECT_NEAR(std::remainder(euler.z - 40 * side, 360.0f), 0, 0.01);
    EXPECT_EQ(effect->Layer(), Layers::Named("Characters"));
    EXPECT_TRUE(effect->IsActiveSelf());
    RunSeconds(PlayVfxEventType::GetLongestParticleDuration(*effect) + 0.1);
    EXPECT_FALSE(effect) << "put away after its particles";
  }
}

// Both states carry the tag Idle and the event is registered under Idle, so it is found for either
// of them. Only the name differs, and the one called Skill_1 falls under the rule for skills away
// from a battle, which leaves the effect out.
TEST_F(EventTypesTest, EventsAreFoundByTheStatesTagButToldItsName) {
  Node& effect = Spawn(R"({"name": "Glow"})");
  effect.SetActive(false);
  for (const auto& [name, shows] : {std::pair("Idle_Bright", true), std::pair("Skill_1", false)}) {
    SCOPED_TRACE(name);
    // The braces of the JSON are doubled because fmt::format turns each pair into a single one.
    // The lone {} takes the name of the state.
    Node& model = Spawn(
        fmt::format(R"({{"children": [{{"name": "vfx_root"}}], "Animator": {{"controller": {{"states": {{
        "{}": {{"tag": "Idle", "clip": {{"length": 1, "tracks": {{}}}}, "behaviours": {{"AnimationStateEventBehaviour": {{}}}}}}}}}}}}}})",
                    name));
    auto event = std::make_shared<AnimationStateEvent>();
    auto& vfx = Payload<PlayVfxEventType>(*event, eAnimationStateEventType::PlayVFX);
    vfx.effectTemplate = &effect;
    vfx.attached = vfx.attachToMainCharacter = vfx.persist = true;
    model.Add<AnimationStateEventController>().AddEvent(Idle, event);
    RunFrames(3);
    // The flag is compared with a count, so true stands for exactly one effect and false for none.
    EXPECT_EQ(model.Find("vfx_root")->ChildCount(), shows) << "a skill's attached effect is left out here";
  }
}

TEST_F(EventTypesTest, TheVortexKeepsItsCentreWhenTheJointIsMissingButTakesItsOtherValues) {
  ShowArena("arena_01");
  auto& vekt = Enter("vekt_01", true);
  Enter("doral_01", false);
  SuperBkgdManager& vortex = *Director().SuperBackground;
  // A reference to the material that the manager itself changes, so the values read after each
  // update are the current ones.
  const Material& look = *vortex.GetMaterial();
  for (const auto& [joint, moves] : {std::pair("no_such_joint", false), std::pair("hips", true)}) {
    SCOPED_TRACE(joint);
    // Both rounds start from the same centre, so the second does not depend on what the first left
    // behind.
    vortex.UpdateCenter(0.9f, 0.9f);
    const float centre = look.GetFloat(SuperBkgdManager::CENTER_X);
    AnimationStateEvent event;
    auto& update =
        Payload<UpdateSuperBackgroundEventType>(event, eAnimationStateEventType::UpdateSuperBackground);
    update.useCharacterPosition = true;
    update.useOpponent = true;
    update.jointName = joint;
    update.vortexSpeed = 3;
    update.darkenCenter = 0.2f;
    update.Invoke(EventsOf(vekt), Hash(Super_1), event);
    // The test asks only whether the centre changed, since its exact place depends on where the
    // opponent's hips are. The speed and the darkening below are expected in both rounds, so a
    // missing joint must not end the update early.
    EXPECT_EQ(look.GetFloat(SuperBkgdManager::CENTER_X) != centre, moves);
    EXPECT_FLOAT_EQ(look.GetFloat(SuperBkgdManager::VORTEX_SPEED), 3);
    EXPECT_FLOAT_EQ(look.GetFloat(SuperBkgdManager::DARKEN_CENTER), 0.2f);
  }
}

TEST_F(EventTypesTest, InTheAnimationTestBedABlowChangesNoHealth) {
  auto& vekt = Enter("vekt_01", true);
  auto& doral = Enter("doral_01", false);
  Director().BattleMode = BattleMode::AnimationTest;
  vekt.ActivateAbility(Attack_1, 0, -100);
  // The attack is awaited before the return to Idle, because the character may still be idle just
  // after the call and the second wait would then end at once.
  WaitForState(vekt, Attack_1);
  WaitForState(vekt, Idle);
  EXPECT_EQ(doral.Health(), FULL_HEALTH);
  // Shows that the attack did register its damage, so the unchanged health above does not merely
  // mean that no blow took place.
  EXPECT_TRUE(vekt.HaveDamageInTracker(Hash(Attack_1)));
  Director().BattleMode = BattleMode::Default;
}

}  // namespace
}  // namespace tarvo
