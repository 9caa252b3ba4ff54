/*
 * Checks that the battle's widgets and its intro follow the match record they are given. The
 * record is edited before the battle starts, because the widgets take their starting values from
 * it. The support case instead raises the director's skill event by hand and reads the animator's
 * layers.
 */
#include "engine/anim/animator.h"
#include "engine/ui/image.h"
#include "game/battle/definitions/affinity_definition.h"
#include "game/battle/widgets/battle_health_bar.h"
#include "game/battle/widgets/super_meter.h"
#include "hud_test.h"

namespace tarvo {
namespace {

using tarvocore::GameMode;
using tarvocore::SkillID;

class MatchScreensTest : public HudTest {};

TEST_F(MatchScreensTest, TheFightersWidgetsStartFromTheMatchRecord) {
  const Parameters match = Match();
  auto& left = *match->Player1Characters[0];
  // Three fifths of the maximum should give a bar at 0.6, while the untouched right side starts
  // full.
  left.StartingHealth = left.MaxHealth * 3 / 5;
  auto& right = *match->Player2Characters[0];
  // Read before the skill is erased, since the meter is later checked not to have this colour.
  const tarvocore::GemColorCode unusedColor = right.Skills.at(SkillID::SkillSuper).ColorCode;
  right.Skills.erase(SkillID::SkillSuper);
  StartBattle(match);
  FreezeBoards();

  EXPECT_NEAR(Part("Left/Health").Get<BattleHealthBar>()->BarPercentTop(), 0.6f, 0.01f);
  EXPECT_EQ(Part("Right/Health").Get<BattleHealthBar>()->BarPercentTop(), 1);
  const SuperMeter& rightMeter = *Part("Right/Meter").Get<SuperMeter>();
  EXPECT_EQ(rightMeter.FillAmount(), 0);
  EXPECT_NE(Part("Right/Meter/MeterFill").Get<Image>()->GetColor(),
            AffinityDefinition::Instance()->AffinityColors().GetByColorCode(unusedColor));
}

TEST_F(MatchScreensTest, OnlyTheLeftSidesSupportsAreCalledOnScreen) {
  StartStillBattle();
  const Animator& supports = *Part("Left").Get<Animator>();
  const auto isCalled = [&](int layer) { return supports.CurrentState(layer).IsName("Called"); };

  // The right side goes first, while the left animator is still untouched. Layer 0 belongs to
  // support A and layer 1 to support B.
  Director().onSkillUsed(false, SkillID::SkillSupportA);
  Director().onSkillUsed(false, SkillID::SkillSupportB);
  RunFrames(2);
  EXPECT_FALSE(isCalled(0) || isCalled(1));

  Director().onSkillUsed(true, SkillID::SkillSupportB);
  RunFrames(2);
  EXPECT_FALSE(isCalled(0));
  EXPECT_TRUE(isCalled(1));
}

TEST_F(MatchScreensTest, AnOnlineIntroWithoutRanksShowsTheNamesAndNoEmptyPlate) {
  const Parameters match = Match();
  match->Player1UserInfo->Rank = nullptr;
  // Replaces the whole record, so the opponent is left with a name and points but no rank.
  match->Player2UserInfo = {.DisplayId = "Marisol", .RankPoints = 740};
  OpenBattle(match, GameMode::PVPOnline);
  WaitForNode("Logo");
  RunSeconds(2);

  EXPECT_EQ(WaitForNode("Away/Name").Get<Label>()->Text(), "Marisol");
  EXPECT_FALSE(FindNode("Home/Rank") || FindNode("Away/Rank"));
  EXPECT_FALSE(FindNode("League"));
  EXPECT_EQ(Handle<Node>(FindNode("battle_vs")->FindDescendant("RankName"))->Get<Label>()->Text(), "");
  Screenshot("versus_unranked");
}

}  // namespace
}  // namespace tarvo
