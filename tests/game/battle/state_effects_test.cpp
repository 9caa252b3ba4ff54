// The looping effects that show what lasts on a character, on the real cast.

#include "engine/particles/particle_system.h"
#include "game/battle/character/character_state_effect.h"
#include "game/battle/character/character_state_effects_controller.h"
#include "stage_test.h"

namespace tarvo {
namespace {

using enum tarvocore::AbilityOverTimeTypes;

using StateEffectsTest = StageTest;

/// The copies on the character that are switched on.
int ShownCopies(const BattleCharacterController& character) {
  // Counts copies, not effects: one effect attached at two points adds 2. Empty slots are skipped,
  // and a copy under an inactive parent does not count.
  int shown = 0;
  for (const auto* effect : character.GetNode().GetAll<CharacterStateEffect>()) {
    shown += static_cast<int>(std::ranges::count_if(
        effect->EffectInstance, [](const Node* copy) { return copy && copy->IsActiveInHierarchy(); }));
  }
  return shown;
}

TEST_F(StateEffectsTest, EveryBuffShowsOnItsUserAndGoesWhenStopped) {
  ShowArena("arena_02");
  auto& pelva = Enter("pelva_01", true);
  auto& halrin = Enter("halrin_01", false);
  auto buffs = WithSkill("pelva_01", "_sp_01");
  buffs.SkillIDs.insert(buffs.SkillIDs.end(), {"pelva_01_sp_03", "mobey_01_sp_02"});
  const auto unlock = WithSkill("halrin_01", "_sp_02");
  // Each character gets its own loadout first and the opponent's second, which is why the
  // arguments change places on the next line.
  pelva.InitializeStateEffectsController(buffs, unlock);
  halrin.InitializeStateEffectsController(unlock, buffs);

  // Both characters are asked for every type, including ones their skills never cause. Such a
  // request must do nothing, as the DamageBuff check on halrin shows.
  for (const auto type : {DamageBuff, DefenseBuff, HealBuff, Unlock}) {
    pelva.StateEffectsController->StartEffect(type);
    halrin.StateEffectsController->StartEffect(type);
  }
  RunSeconds(1.5);
  Screenshot("stage_buffs");
  EXPECT_EQ(ShownCopies(pelva), 6) << "one for each skill that leaves a buff, four of them her defence";
  EXPECT_GE(ShownCopies(halrin), 1) << "its super and affinities unlock too";
  EXPECT_FALSE(halrin.StateEffectsController->IsEffectActive(DamageBuff)) << "the opponent's buff";

  // One character stops everything and the other a single type; both ways must let the copies
  // disappear within the time limit.
  pelva.StateEffectsController->StopAllEffects();
  halrin.StateEffectsController->StopEffect(Unlock);
  WaitUntil([&] { return ShownCopies(pelva) + ShownCopies(halrin) == 0; }, "the buffs to go", 5);
}

TEST_F(StateEffectsTest, AStoppedEffectShowsUntilTheParticlesOfEveryCopyHaveDied) {
  auto& vekt = Enter("vekt_01", true);
  Node& spark = Spawn(
      R"({"name": "spark", "ParticleSystem": {"duration": 0.2, "looping": true, "rate": 20, "lifetime": 0.5}})");
  // The template is switched off, so the copies made from it start hidden and StartEffect has to
  // switch them on.
  spark.SetActive(false);
  auto& effects = vekt.GetNode().GetOrAdd<CharacterStateEffectsController>();
  // Two attachment points make two copies of the template, each with its own particles.
  effects.AddEffect(vekt, {.effectType = Stun,
                           .effectTemplate = spark,
                           .attachment = {{.attachName = "head"}, {.attachName = "vfx_root"}}});
  // The character may already have effects of its own; the one just added is the last.
  const auto& copies = vekt.GetNode().GetAll<CharacterStateEffect>().back()->EffectInstance;
  ASSERT_EQ(copies.size(), 2u);

  effects.StartEffect(Stun);
  // Starts are counted, so a single stop leaves the effect active by IsEffectActive, yet it is
  // enough for the particles to run out and the copies to go.
  effects.StartEffect(Stun);
  RunSeconds(0.5);
  effects.StopEffect(Stun);
  EXPECT_TRUE(effects.IsEffectActive(Stun)) << "it was started twice";
  // Only the first copy is emptied. Particles live 0.5 seconds, so 0.2 seconds after the stop the
  // second copy still has some, and both copies must stay until those are gone.
  copies[0]->GetInChildren<ParticleSystem>()->Clear();
  RunSeconds(0.2);
  EXPECT_EQ(ShownCopies(vekt), 2) << "the second copy's particles still live";
  WaitUntil([&] { return ShownCopies(vekt) == 0; }, "the copies to go", 2);

  // Hiding moves the copies to another layer and does not switch them off; the next start must
  // bring them back to the Default layer.
  effects.HideEffects(true);
  EXPECT_EQ(copies[1]->Layer(), Layers::Named("OverlayVfx"));
  effects.StartEffect(Stun);
  RunFrames();
  EXPECT_EQ(copies[1]->Layer(), Layers::Named("Default"));
  EXPECT_EQ(ShownCopies(vekt), 2);
}

}  // namespace
}  // namespace tarvo
