// The characters' controller, events and cinematics, on the real cast.

#include <gmock/gmock.h>

#include "engine/render/camera.h"
#include "engine/render/material.h"
#include "game/battle/camera/camera_manager.h"
#include "game/battle/character/character_state_effects_controller.h"
#include "game/battle/cinematics/cinematic_underlay_screen.h"
#include "game/battle/cinematics/super_bkgd_manager.h"
#include "stage_test.h"

namespace tarvo {
namespace {

using enum CharacterAnimType;
using tarvocore::AbilityOverTimeTypes;

using CharacterTest = StageTest;

// Each row names what is playing, what is asked for during it, and whether that starts.
TEST_F(CharacterTest, OnlyAHigherPriorityOrARepeatedHitInterrupts) {
  const struct {
    CharacterAnimType playing, requested;
    bool starts;
  } cases[] = {{Skill_1, Skill_2, false},        {Skill_1, Skill_1, false},
               {Skill_1, Victory, true},         {Attack_1, Attack_2, true},
               {Attack_1, Get_Hit_2_In, false},  {Get_Hit_1, Get_Hit_1, true},
               {Get_Hit_2_In, Get_Hit_1, false}, {Victory, Attack_3, false}};
  auto& vekt = Enter("vekt_01", true);
  int entries = 0;
  vekt.OnAnimationStateEnter.Subscribe([&entries](CharacterAnimType) { ++entries; });
  for (const auto& [playing, requested, starts] : cases) {
    SCOPED_TRACE(fmt::format("{} during {}", EnumName(requested), EnumName(playing)));
    vekt.PlayAnimation(playing);
    // Lets the first animation enter before the count is set to zero, so that only the requested
    // one is counted.
    RunFrames(4);
    entries = 0;
    vekt.PlayAnimation(requested);
    RunFrames(3);
    // The flag compares as a number: one entry if the request starts and none if it is refused.
    EXPECT_EQ(entries, starts);
    EXPECT_EQ(vekt.GetCurrentAnimationType(), starts ? requested : playing);
    // Reset has the highest priority, 99, so it ends even a Victory at 11 and gives the next row a
    // clean start from Idle.
    vekt.PlayAnimation("reset");
    RunFrames(3);
    ASSERT_EQ(vekt.CurrentAnimationState, Idle);
  }
}

TEST_F(CharacterTest, AnAttackLandsThoughAHitWasRequestedInTheSameFrame) {
  auto& vekt = Enter("vekt_01", true);
  auto& doral = Enter("doral_01", false);
  // The three requests fall in one frame, with priorities 2, 4 and 3. The attack must win over the
  // hit before it and the one after it, and its change of -100 takes the opponent from 1000 to
  // 900.
  vekt.PlayAnimation(Get_Hit_1);
  vekt.ActivateAbility(Attack_1, 0, -100);
  vekt.PlayAnimation(Get_Hit_2_In);
  RunSeconds(1);
  EXPECT_EQ(doral.Health(), 900);
}

TEST_F(CharacterTest, EachStrikeAppliesTheOldestChangeToTheLogicHealthAlone) {
  auto& vekt = Enter("vekt_01", true);
  auto& doral = Enter("doral_01", false);
  vekt.SetHealth(FULL_HEALTH, 500);
  // This touches only the health that is shown. The logic health still reads 1000 until the first
  // strike.
  doral.UpdateHealth(-300, HealthBarLayer::Top);
  vekt.ActivateAbility(Skill_1, 30, -100);
  vekt.ActivateAbility(Skill_1, 0, -200);  // Refused, and kept.
  WaitForState(vekt, Skill_1, 0.4f);
  EXPECT_EQ(doral.Health(), 1000);
  // The strike falls between 0.4 and 0.9 of the skill. It applies the first change to both sides:
  // 500 + 30 for the attacker and 1000 - 100 for the opponent.
  WaitForState(vekt, Skill_1, 0.9f);
  EXPECT_EQ(vekt.Health(), 530);
  EXPECT_EQ(doral.Health(), 900);

  // The combo flag lets Skill_1 follow itself, which its priority alone would refuse. This request
  // brings no change of its own, so its strike uses the -200 kept from the refused one: 900 - 200
  // = 700. By then the shown health agrees, in spite of the earlier -300.
  vekt.ComboNextAttack = true;
  vekt.PlayAnimation(Skill_1);
  RunFrames();
  EXPECT_FLOAT_EQ(vekt.StateMachine->CurrentState().NormalizedTime, 0.05f) << "the combo offset";
  WaitForState(vekt, Idle);
  EXPECT_EQ(doral.Health(), 700);
  EXPECT_EQ(doral.VisualHealth(), 700);
}

TEST_F(CharacterTest, EveryMoveOfEveryCharacterLandsOnceAndEndsAtRest) {
  const Json cast = ReadTitleData("CharacterList").value();
  bool isLeft = false;
  for (const Json& record : cast.AsArray()) {
    const std::string id = record["ID"].AsString();
    // The side changes with each character, so about half the cast is tried mirrored.
    isLeft = !isLeft;
    auto& opponent = Enter("pelva_01", !isLeft);
    auto& attacker = Enter(id, isLeft);
    auto& support = Enter(id, isLeft, false);
    for (const auto move : {Attack_1, Attack_2, Attack_3, Skill_1, Skill_2, Skill_3, Super_1, Support}) {
      SCOPED_TRACE(fmt::format("{} {}", id, EnumName(move)));
      // Support is the one move made by the supporting character; the others belong to the main
      // one.
      auto& actor = move == Support ? support : attacker;
      const int before = opponent.Health();
      actor.SetActive(true);
      actor.ActivateAbility(move, 0, -10);
      // The first request is still playing, so this one is refused. Only the -10 may land, not the
      // -1 and not both.
      actor.ActivateAbility(move, 0, -1);
      WaitForState(actor, move);
      // Either of the two may have acted, so both conditions are needed: the main character is
      // back in Idle and the support has switched itself off.
      WaitUntil([&] { return attacker.CurrentAnimationState == Idle && !support.GetNode().IsActiveSelf(); },
                "rest", 10);
      WaitForState(opponent, Idle);
      EXPECT_EQ(opponent.Health(), before - 10);
      EXPECT_FALSE(attacker.CinematicCamera->IsEnabled());
    }
    // Supports are removed by hand, so that none is left standing when the next character enters.
    support.GetNode().Destroy();
  }
}

TEST_F(CharacterTest, ABlowFreezesBothAndShowsItsEffectOnTheOpponent) {
  ShowArena("arena_01");
  auto& left = Enter("vekt_01", true);
  auto& right = Enter("brume_01", false);
  for (const auto& [attacker, victim] : {std::pair(&left, &right), std::pair(&right, &left)}) {
    const Handle<Node> home = attacker->StateMachine->GetNode();
    // The number of children before the blow. Effects hang below this node while they play, and a
    // different number afterwards would mean one was lost or left behind.
    const int partsAtRest = home->ChildCount();
    attacker->PlayAnimation(Attack_3);
    const Node& hit = WaitForNode("fx_hit");
    EXPECT_NEAR(hit.Position().x, victim->GetNode().Position().x, 0.4);
    // The attacker is already frozen when the effect appears, while the opponent is checked 0.1
    // seconds later, once its hit reaction has begun.
    EXPECT_EQ(attacker->StateMachine->Speed(), 0);
    RunSeconds(0.1);
    EXPECT_EQ(victim->StateMachine->Speed(), 0);
    EXPECT_EQ(victim->CurrentAnimationState, Get_Hit_2_In);
    Screenshot(attacker == &left ? "stage_blow_left" : "stage_blow_right");

    WaitForState(*victim, Idle);
    // The pause after Idle gives the effects time to return and the shaking time to settle at
    // exactly zero.
    RunSeconds(1);
    EXPECT_EQ(victim->Jitterer->LocalPosition(), Vec3(0));
    EXPECT_EQ(home->ChildCount(), partsAtRest) << "the effects are back, and none was added";
  }

  right.PlayAnimation(Skill_2);
  WaitForState(right, Skill_2, 0.41f);
  EXPECT_LT(WaitForNode("fx_bolt").Up().x, -0.9f) << "it flies to the left";
  Screenshot("stage_cast");
  // The bolt is still in flight, and must vanish along with the character that cast it.
  right.GetNode().Destroy();
  RunFrames(2);
  EXPECT_FALSE(FindNode("fx_bolt"));
}

TEST_F(CharacterTest, TheLightestBlowKnocksOutAnOpponentWithNoHealthLeft) {
  auto& vekt = Enter("vekt_01", true);
  auto& doral = Enter("doral_01", false);
  // Leaves exactly one point: 1000 - 999 = 1. The opponent still shows the light reaction that
  // belongs to Attack_1.
  vekt.ActivateAbility(Attack_1, 0, 1 - FULL_HEALTH);
  WaitForState(doral, Get_Hit_1);
  WaitForState(vekt, Idle);
  EXPECT_FALSE(doral.HasRegisteredFinalHit);

  // The same light attack takes the last point, so the heavy reaction replaces the light one and
  // leads to the KO state, which must still hold after 3 seconds.
  vekt.ActivateAbility(Attack_1, 0, -1);
  WaitForState(doral, Get_Hit_2_In);
  EXPECT_TRUE(doral.HasRegisteredFinalHit);
  RunSeconds(3);
  EXPECT_TRUE(doral.StateMachine->CurrentState().IsName("KO"));
}

TEST_F(CharacterTest, ASuperWaitsForItsPanelAndGivesTheStageBack) {
  ShowArena("arena_02");
  auto& left = Enter("halrin_01", true);
  auto& right = Enter("trisk_01", false);
  // Noted before the supers, because the light is moved to the character's pivot during the
  // cinematic and has to return to this parent.
  const Node* lightHome = Director().CharacterDirectionalLight->Parent();
  const auto isVortexOn = [] { return Director().SuperBackground->GetNode().IsActiveSelf(); };
  for (auto* character : {&left, &right}) {
    const std::string side = character == &left ? "left" : "right";
    character->PlayAnimation(Super_1);
    WaitForState(*character, Super_1_Intro, 0.6f);
    // The view fills the full width but only the middle band of the screen, from 0.3 to 0.7 of its
    // height.
    EXPECT_EQ(character->CinematicCamera->Viewport, (Rect{0, 0.3f, 1, 0.4f}));
    EXPECT_EQ(Director().CharacterDirectionalLight->Parent(), character->CharacterLightPivot);
    Screenshot("stage_super_intro_" + side);

    WaitForState(*character, Super_1_Intro, 1.7f);
    // The cut scene has a panel for each side, and only the one of the acting character may be
    // there.
    EXPECT_EQ(FindNode("super_cut_scene/Left") != nullptr, character == &left);
    EXPECT_EQ(FindNode("super_cut_scene/Right") != nullptr, character == &right);
    Screenshot("stage_super_panel_" + side);

    WaitForState(*character, Super_1, 0.68f);
    EXPECT_TRUE(isVortexOn());
    const float center = Director().SuperBackground->GetMaterial()->GetFloat("_CenterX");
    EXPECT_EQ(center > 0, character == &left) << "it centres on the opponent";
    Screenshot("stage_super_strike_" + side);

    // The right character's super is cut short by Victory, priority 11 over 10, while the left one
    // runs to its end. The stage must be given back in both cases.
    if (character == &right) character->PlayAnimation(Victory);
    RunSeconds(3);
    EXPECT_FALSE(isVortexOn());
    EXPECT_FALSE(character->CinematicCamera->IsEnabled());
    EXPECT_FALSE(character->CinematicUnderlay->GetNode().IsActiveSelf());
    EXPECT_EQ(Director().CharacterDirectionalLight->Parent(), lightHome);
  }
}

TEST_F(CharacterTest, TheCinematicViewWipesInFromItsSideAndOutTowardsTheOther) {
  ShowArena("arena_01");
  const Camera& arena = *CameraManager::instance()->CurrentCamera;
  for (const bool isLeft : {true, false}) {
    SCOPED_TRACE(isLeft ? "left" : "right");
    auto& character = Enter(isLeft ? "vekt_01" : "doral_01", isLeft);
    const Camera& camera = *character.CinematicCamera;
    // Pairs the left edge of the view with its width. (0, 0) is an empty strip at the left edge
    // and (1, 1) a full-width view pushed out past the right edge, so neither shows anything, and
    // (0, 1) covers the screen.
    const auto span = [&camera] { return Vec2(camera.Viewport.x, camera.Viewport.width); };
    character.EnableAnimatedCamera(true, false, true);
    EXPECT_EQ(span(), isLeft ? Vec2(0, 0) : Vec2(1, 1));
    RunSeconds(0.2);
    EXPECT_EQ(span(), Vec2(0, 1));
    // The arena camera is switched off once the cinematic view covers the whole screen, and comes
    // back when the wipe out has ended.
    EXPECT_FALSE(arena.GetNode().IsActiveSelf());

    bool isBack = false;
    character.DisableAnimatedCamera(true, false, [&isBack] { isBack = true; });
    RunSeconds(0.1);
    // The wipe ends on the side opposite to where it began: the left character's view leaves to
    // the right, and the right one's to the left.
    EXPECT_EQ(span(), isLeft ? Vec2(1, 1) : Vec2(0, 0));
    EXPECT_TRUE(isBack);
    EXPECT_FALSE(camera.IsEnabled());
    EXPECT_TRUE(arena.GetNode().IsActiveSelf());
  }
}

TEST_F(CharacterTest, TheIntroGivesTheCameraBackThoughItsCharacterIsSwitchedOffAsItEnds) {
  ShowArena("arena_04");
  auto& oska = Enter("oska_01", true);
  // Switches the character off from within its own exit event, so the camera and light must be
  // handed back although their character is inactive by then.
  oska.OnAnimationStateExit.Subscribe([&oska](CharacterAnimType type) { oska.SetActive(type != Intro_1); });
  oska.PlayAnimation(Intro_1);
  WaitForState(oska, Intro_1, 0.6f);
  EXPECT_TRUE(oska.CinematicCamera->IsEnabled());
  Screenshot("stage_intro");
  WaitUntil([&] { return !oska.GetNode().IsActiveSelf(); }, "the end of the intro");
  EXPECT_FALSE(oska.CinematicCamera->IsEnabled());
  // Were the light still below the character, it would be inactive together with it.
  EXPECT_TRUE(Director().CharacterDirectionalLight->IsActiveInHierarchy());
}

TEST_F(CharacterTest, ASupportHealsItsMainCharacter) {
  ShowArena("arena_04");
  auto& pelva = Enter("pelva_01", true);
  auto& vekt = Enter("vekt_01", false);
  // The last argument makes this the support on the right side, next to vekt_01, and it must be
  // made active before it can act.
  auto& mobey = Enter("mobey_01", false, false);
  vekt.SetHealth(FULL_HEALTH, 500);
  pelva.PlayAnimation(Skill_2);
  mobey.SetActive(true);
  mobey.ActivateAbility(Support, 50, 0);
  WaitForState(mobey, Support, 0.65f);
  Screenshot("stage_support");
  // The 50 points go to the main character, 500 + 50, and leave the support's own health alone.
  EXPECT_EQ(vekt.Health(), 550);
  EXPECT_EQ(mobey.Health(), FULL_HEALTH);
}

TEST_F(CharacterTest, ShowsOwnBuffsAndTheOpponentsCursesUntilTheirParticlesHaveDied) {
  using enum AbilityOverTimeTypes;
  ShowArena("arena_03");
  auto& mobey = Enter("mobey_01", true);
  auto& oska = Enter("oska_01", false);
  const auto poisonAndHealing = WithSkill("mobey_01", "_sp_01");
  const auto block = WithSkill("oska_01", "_sp_03");
  // Each controller is given its own side's skill first and the opponent's second. It shows the
  // buffs of the first and the curses of the second, so the two characters get the same skills in
  // opposite order.
  mobey.InitializeStateEffectsController(poisonAndHealing, block);
  oska.InitializeStateEffectsController(block, poisonAndHealing);

  // Both controllers are asked for all four effects, and each must ignore the two that are not its
  // own. Damage from mobey's skill shows on oska, and the stun from oska's skill shows on mobey.
  for (const auto type : {HealOverTime, DamageOverTime, Block, Stun}) {
    mobey.StateEffectsController->StartEffect(type);
    oska.StateEffectsController->StartEffect(type);
    const bool isMobeys = type == HealOverTime || type == Stun;
    EXPECT_EQ(mobey.StateEffectsController->IsEffectActive(type), isMobeys) << EnumName(type);
    EXPECT_EQ(oska.StateEffectsController->IsEffectActive(type), !isMobeys) << EnumName(type);
  }
  RunSeconds(2);
  Screenshot("stage_state_effects");

  // The list holds only Block, so the burning on oska ends. Its node is still there two frames
  // later, because living particles may finish, and is gone after that.
  oska.UpdateStatusEffects({{Block, Vec3(0)}});
  RunFrames(2);
  EXPECT_TRUE(FindNode("fx_burning"));
  WaitUntilGone("fx_burning", 3);
  oska.StateEffectsController->HideEffects(true);
  // Hiding does not remove the block effect here: its bubble is still found, on the overlay layer.
  EXPECT_EQ(WaitForNode("fx_block/Bubble").Layer(), Layers::Named("OverlayVfx"));
}

}  // namespace
}  // namespace tarvo
