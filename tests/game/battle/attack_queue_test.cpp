/*
 * Queues attacks on frozen boards and checks in which order the director plays them and what
 * health they cost. Begin has to come first: it starts the battle, waits until no animation is
 * playing and subscribes to fighters and supports. Skill and Attack then fill the queue, and while
 * time runs the subscriptions append to played and times. By default a skill takes 10 from the
 * opponent and a standard attack 1, which is what the expected losses add up from.
 */
#include <gmock/gmock.h>

#include "base/enum_names.h"
#include "game/backend/game_data.h"
#include "game/battle/hud/battle_hud.h"
#include "support/battle_test.h"

namespace tarvo {
namespace {

using tarvocore::SkillID;
using testing::_;
using testing::ElementsAre;
using testing::UnorderedElementsAre;
using enum SkillID;

/// An online battle with no server, so that nothing answers the attacks.
class AttackQueueTest : public BattleTest {
 protected:
  void Begin(Parameters parameters = Match()) {
    StartBattle(parameters, tarvocore::GameMode::PVPOnline);
    FreezeBoards();
    WaitUntil([] { return !Director().IsAnimationPlaying(); });
    Watch(&Fighter(0), "left");
    Watch(&Fighter(1), "right");
    Watch(Director().Player1SupportControllers[0], "first");
    Watch(Director().Player1SupportControllers[1], "second");
  }

  // A support slot may be empty, hence the null check. The name is captured by value because the
  // handler outlives this call. One call of the handler appends to both lists, so entry i of times
  // belongs to entry i of played.
  void Watch(BattleCharacterController* character, std::string name) {
    if (!character) return;
    character->OnAnimationStateEnter.Subscribe([this, name](CharacterAnimType type) {
      using enum CharacterAnimType;
      if (!CharacterAnimTypeExtension::IsComboableAttack(type) && type != Support && type != Super_1) return;
      played.push_back(fmt::format("{} {}", name, EnumName(type)));
      times.push_back(Time::Elapsed());
    });
  }

  // own and opponent are changes in health for the attacker and the other side, so a negative
  // number hurts.
  static void Skill(int side, SkillID skill, int own = 0, int opponent = -10) {
    Director().EnqueueSkillAttack(side, skill, own, opponent, CharacterAnimType::None);
  }
  static void Attack(int side, SkillID attack) { Director().EnqueueStandardAttack(attack, side == 0, -1); }
  static int Lost(int side) { return Fighter(side).MaxHealth() - Fighter(side).Health(); }

  std::vector<std::string> played;
  std::vector<double> times;
};

// Left loses 100 to its own skill and 1 to the heavy attack; right loses 10, 1 and 10. SkillA as a
// standard attack and SkillAffinity2 neither play nor change health.
TEST_F(AttackQueueTest, PlaysChainsInTurnAndLandsEachBlowOnce) {
  Begin();
  Skill(0, SkillA, -100);
  Attack(0, NormalAttackLight);
  Attack(0, SkillA);
  Attack(1, NormalAttackHeavy);
  Skill(1, SkillAffinity2);
  Skill(0, SkillB);
  EXPECT_EQ(Lost(1), 0);

  RunSeconds(10);
  EXPECT_THAT(played, ElementsAre("left Skill_1", "left Attack_1", "right Attack_3", "left Skill_2"));
  EXPECT_EQ(Lost(0), 101);
  EXPECT_EQ(Lost(1), 21);
}

// The super is queued last but overtakes right's waiting attack, though not the one that left has
// begun. The game stands still once the super plays, not when it is queued.
TEST_F(AttackQueueTest, ASuperJumpsTheQueueAndHoldsTheBoards) {
  Begin();
  Attack(0, NormalAttackHeavy);
  Attack(1, NormalAttackLight);
  Skill(1, SkillSuper);
  EXPECT_TRUE(Client().isGameRunning);

  WaitUntil([this] { return played.size() == 2; });
  EXPECT_FALSE(Client().isGameRunning);
  RunSeconds(1.35);
  Screenshot("match_super");
  RunSeconds(10);
  EXPECT_THAT(played, ElementsAre("left Attack_3", "right Super_1", "right Attack_1"));
  EXPECT_TRUE(Client().isGameRunning);
  EXPECT_TRUE(Director().GetArenaObject()->IsActiveSelf());
}

// The second request for the first support has to wait for that character, so the second support
// goes ahead of it. One blow of 1 and three of 10 make 31.
TEST_F(AttackQueueTest, SupportsStepInApartAndHandOverToTheNextChain) {
  Begin();
  Attack(0, NormalAttackLight);
  Skill(0, SkillSupportA);
  Skill(0, SkillSupportA);
  Skill(0, SkillSupportB);
  Attack(1, NormalAttackLight);

  WaitUntil([this] { return played.size() == 3; });
  RunSeconds(0.4);
  Screenshot("match_supports");
  RunSeconds(10);
  ASSERT_THAT(played, ElementsAre("left Attack_1", "first Support", "second Support", "first Support",
                                  "right Attack_1"));
  EXPECT_GT(times[1] - times[0], 0.5) << "not beside a standard attack";
  EXPECT_NEAR(times[2] - times[1], GameData::Gameplay().SupportMoveAnimateDelaySeconds, 0.05);
  EXPECT_EQ(Lost(1), 31);
}

TEST_F(AttackQueueTest, AComboCutsInAndTheOtherChainWaitsForTheAttackItStarted) {
  Begin();
  for (const int side : {0, 1}) {
    // Exits are added to played but not to times, so the two lists don't match by index in this
    // test.
    Fighter(side).OnAnimationStateExit.Subscribe([this, side](CharacterAnimType type) {
      played.push_back(fmt::format("{} {} ends", side == 0 ? "left" : "right", EnumName(type)));
    });
  }
  Skill(0, SkillA);
  Attack(0, NormalAttackLight);
  Attack(1, NormalAttackHeavy);

  bool cutIn = false;
  WaitUntil([this, &cutIn] {
    // The flag is down again by the end, so it is sampled while waiting for the attack to start.
    cutIn |= Fighter(0).ComboNextAttack;
    return std::ranges::find(played, "left Attack_1") != played.end();
  });
  EXPECT_TRUE(cutIn);
  RunSeconds(10);
  // A missing step gives the size of played, which is why the next line checks that the attack was
  // found at all.
  const auto at = [this](std::string_view step) { return std::ranges::find(played, step) - played.begin(); };
  ASSERT_LT(at("right Attack_3"), std::ssize(played));
  EXPECT_GT(at("right Attack_3"), at("left Attack_1 ends"));
  EXPECT_FALSE(Fighter(0).ComboNextAttack);
  EXPECT_EQ(Lost(1), 11);
  EXPECT_EQ(Lost(0), 1);
}

TEST_F(AttackQueueTest, ASupportStepsInBesideASkillButNotBesideASuper) {
  Begin();
  Skill(0, SkillSuper);
  Skill(0, SkillSupportA);
  Skill(0, SkillA);

  RunSeconds(12);
  // The two wildcards also fix the length at three, which the indexes below rely on.
  ASSERT_THAT(played, ElementsAre("left Super_1", _, _));
  EXPECT_THAT(std::vector(played.begin() + 1, played.end()),
              UnorderedElementsAre("left Skill_1", "first Support"));
  EXPECT_NEAR(times[2], times[1], 0.1) << "together";
}

TEST_F(AttackQueueTest, InASimulationASkillIsPlayedAtOnceForTheLeftPlayer) {
  Begin();
  Director().BattleMode = BattleMode::Simulation;
  Director().TryUseSkill(SkillB, 1);
  Director().BattleMode = BattleMode::Default;
  RunSeconds(5);
  EXPECT_THAT(played, ElementsAre("left Skill_2"));
}

TEST_F(AttackQueueTest, AnAttackerWhoIsKnockedDownStillGetsEveryBlowIn) {
  Begin();
  Director().PlayCharacterAnimation(true, CharacterAnimType::Get_Hit_2_In);
  RunFrames(3);
  Attack(0, NormalAttackLight);
  Attack(0, NormalAttackHeavy);
  Skill(0, SkillA);
  RunSeconds(10);
  EXPECT_EQ(Lost(1), 12);
}

// Left is at full health, so the 500 must be dropped on the spot. Kept as a surplus, it would
// swallow the blow of 1.
TEST_F(AttackQueueTest, HealingStopsAtFullHealthAsItDoesForTheReferee) {
  Begin();
  Skill(0, SkillA, 500, 0);
  Attack(1, NormalAttackLight);
  RunSeconds(5);
  EXPECT_EQ(Lost(0), 1);
}

// The healing reaches the top layer before the blow and the bottom layer after it. A top layer
// that was merely capped at the maximum would then stay a quarter short.
TEST_F(AttackQueueTest, BothHealthLayersAgreeWhenAHealingIsOvertakenByABlow) {
  Begin();
  const int amount = Fighter(0).MaxHealth() / 4;
  Fighter(0).UpdateHealth(amount, HealthBarLayer::Top);
  Fighter(0).UpdateHealth(-amount, HealthBarLayer::AllImmediate);
  Fighter(0).UpdateHealth(amount, HealthBarLayer::Bottom);
  RunSeconds(3);
  EXPECT_EQ(Lost(0), 0);
  EXPECT_EQ(Fighter(0).VisualHealth(), Fighter(0).MaxHealth());
  EXPECT_NEAR(Director().Hud->GetVisualHealthPercent(0, /*isTopLayer=*/true), 1, 0.001);
}

// The loss of 10 is already shown on the top layer when the game ends. It has to be given back,
// and the queued skill must not land.
TEST_F(AttackQueueTest, ABlowThatComesTooLateLeavesTheWinnerUnharmed) {
  Begin();
  Fighter(0).UpdateHealth(-10, HealthBarLayer::Top);
  Skill(1, SkillA);
  Director().BattleOutcome = tarvocore::GameOutcome::Player1Win;
  Director().TriggerGameOver();
  RunSeconds(2);
  EXPECT_EQ(Lost(0), 0);
  EXPECT_EQ(Fighter(0).VisualHealth(), Fighter(0).MaxHealth());
}

TEST_F(AttackQueueTest, TheMoveOfASupportThatIsNotThereLandsAtOnce) {
  Begin(Match(Loadout("vekt_01"), Loadout("doral_01")));
  // No time passes before the check, so the 10 has to be taken within this call.
  Skill(0, SkillSupportB);
  EXPECT_EQ(Lost(1), 10);
}

}  // namespace
}  // namespace tarvo
