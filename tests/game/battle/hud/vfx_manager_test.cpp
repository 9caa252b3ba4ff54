/*
 * Checks how long battle effects live: a pause holds them, their own end switches them off and a
 * new colour mode destroys them. One fixture runs a whole battle and spawns through the director's
 * manager, the other adds a manager to a bare node and calls PauseVFX directly.
 */
#include "game/battle/effects/vfx_manager.h"

#include "engine/particles/particle_system.h"
#include "game/backend/player/game_options.h"
#include "game/battle/board/player_controller.h"
#include "game/battle/definitions/affinity_definition.h"
#include "game/battle/hud/battle_hud.h"
#include "support/battle_test.h"
#include "support/engine_test.h"

namespace tarvo {
namespace {

class VFXManagerTest : public BattleTest {
 protected:
  VFXManagerTest() {
    Director().VFXManager->Init();
    StartBattle();
    FreezeBoards();
    RunSeconds(2);
  }

  // A handle can still be asked after the node is destroyed, which a reference could not.
  static Handle<Node> Burst() {
    const auto burst = AffinityDefinition::Instance()->GetGemExplosionVfxTemplate_1x1(0);
    return Director().VFXManager->CreateBoardVFX(Director().Hud->GetNode(), *burst, Vec3(0), Vec3(1));
  }
};

TEST_F(VFXManagerTest, APauseHoldsAnEffectAndItsReturn) {
  const Handle<Node> effect = Burst();
  const auto& particles = effect->Get<ParticleSystem>()->Particles();
  RunSeconds(0.1);
  Client().PauseGame(true, false);
  const float age = particles.at(0).Age;
  // Long enough for a return that ignored the pause to take the effect away, yet the particle must
  // still be there to grow older below.
  RunSeconds(10);
  EXPECT_EQ(particles.at(0).Age, age);

  Client().PauseGame(false, false);
  RunSeconds(0.1);
  EXPECT_GT(particles.at(0).Age, age);
  RunSeconds(ParticleSystem::LongestDuration(*effect));
  EXPECT_FALSE(effect->IsActiveSelf());
}

TEST_F(VFXManagerTest, AnotherColourModeTakesTheOldEffectsAway) {
  const Handle<Node> effect = Burst();
  GameOptions::instance()->SetColorBlindMode(ColorBlindMode::RedGreen);
  // Unlike a finished effect, which is only inactive, this one is destroyed, and that turns the
  // handle false.
  RunFrames(2);
  EXPECT_FALSE(effect);
}

TEST_F(VFXManagerTest, AChargedButtonFlaresOnce) {
  Client().GetPlayerController(0)->UpdateSuperCharge(1);
  WaitForNode("SuperButton/skill_ready");
  RunSeconds(0.3);
  Screenshot("effect_super_ready");
  // Nothing lowers the charge here, so the flare has to end by itself.
  WaitUntilGone("skill_ready", 2);
}

TEST_F(VFXManagerTest, AnOverstackRainsStonesOnItsOwner) {
  for (const int side : {0, 1}) {
    Client().GetPlayerController(side)->TriggerOverstackAnimation();
    EXPECT_TRUE(WaitForNode("fall").IsChildOf(Fighter(side).GetNode()));
    RunSeconds(0.45);
    if (side == 0) Screenshot("effect_overstack");
    RunSeconds(2);
    // Both must be gone before the next round, or its search could find the first side's stones.
    EXPECT_FALSE(FindNode("fall") || FindNode("impact"));
  }
}

class PausedEffects : public EngineTest {
 protected:
  VFXManager& effects = Node::Create("Effects").Add<VFXManager>();
};

TEST_F(PausedEffects, AreHeldThroughoutAndResumeWithoutReplayingWhatHadEnded) {
  // The root's particle lives 0.2 seconds and the smoke's 5, so after 0.5 seconds one system has
  // ended and the other is still going.
  Node& original = Spawn(R"({"active": false,
    "ParticleSystem": {"duration": 0.1, "bursts": [{"count": 1}], "lifetime": 0.2},
    "children": [{"name": "Smoke", "ParticleSystem": {"duration": 0.1, "bursts": [{"count": 1}], "lifetime": 5}}]})");
  const Node& effect = effects.SpawnGenericVFX(original, nullptr);
  const auto& root = *effect.Get<ParticleSystem>();
  const auto& smoke = effect.Find("Smoke")->Get<ParticleSystem>()->Particles();
  RunSeconds(0.5);
  ASSERT_EQ(root.ParticleCount(), 0);
  effects.PauseVFX(true);
  const float age = smoke.at(0).Age;
  RunSeconds(2);
  EXPECT_EQ(smoke.at(0).Age, age);

  effects.PauseVFX(false);
  RunSeconds(0.2);
  EXPECT_GT(smoke.at(0).Age, age);
  EXPECT_EQ(root.ParticleCount(), 0);
  // A resume that played every system would start the root's burst again.
  EXPECT_FALSE(root.IsPlaying());
}

}  // namespace
}  // namespace tarvo
