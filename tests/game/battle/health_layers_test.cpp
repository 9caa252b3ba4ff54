// A character's two health layers, and what the HUD shows of each.

#include "game/battle/hud/battle_hud.h"
#include "support/battle_test.h"

namespace tarvo {
namespace {

using enum HealthBarLayer;

using HealthLayersTest = BattleTest;

// The rounds build on one another, so health and bars are read anew before each change and
// compared with those readings. Each kind of health loses three blows in all, or 15 percent of the
// maximum.
TEST_F(HealthLayersTest, EachLayerMovesItsOwnHealthAndBarAndOnlyALandingShowsANumber) {
  StartBattle(Match(), tarvocore::GameMode::PVPOnline);
  FreezeBoards();
  WaitUntil([] { return !Director().IsAnimationPlaying(); });
  BattleCharacterController& fighter = Fighter(0);
  // A twentieth of the full health, which is where the 0.05 expected of the bars comes from: a
  // maximum of 1000 would give a blow of -50.
  const int blow = -fighter.MaxHealth() / 20;
  const Node& numbers = *Director().Hud->GetNode().FindDescendant("LeftDamage");

  const struct {
    HealthBarLayer layer;
    int delta;
    bool movesLogic, movesVisual, showsNumber;
  } cases[] = {{Top, blow, false, true, false},
               {Bottom, blow, true, false, true},
               {All, blow, true, true, false},
               {AllImmediate, blow, true, true, true},
               {AllImmediate, 0, false, false, false}};
  for (const auto& [layer, delta, movesLogic, movesVisual, showsNumber] : cases) {
    SCOPED_TRACE(fmt::format("{} on {}", delta, EnumName(layer)));
    const int health = fighter.Health();
    const int visualHealth = fighter.VisualHealth();
    const float top = Director().Hud->GetVisualHealthPercent(0, /*isTopLayer=*/true);
    const float bottom = Director().Hud->GetVisualHealthPercent(0, /*isTopLayer=*/false);

    fighter.UpdateHealth(delta, layer);
    EXPECT_EQ(fighter.Health(), health + (movesLogic ? delta : 0));
    EXPECT_EQ(fighter.VisualHealth(), visualHealth + (movesVisual ? delta : 0));
    RunFrames(3);
    EXPECT_EQ(numbers.ChildCount(), showsNumber ? 1 : 0);
    // Gives the bars time to settle and the number time to go. A number left over from Bottom
    // would spoil the next case, All, which expects none.
    RunSeconds(3);
    EXPECT_NEAR(Director().Hud->GetVisualHealthPercent(0, true), top + (movesVisual ? -0.05f : 0), 0.001);
    EXPECT_NEAR(Director().Hud->GetVisualHealthPercent(0, false), bottom + (movesLogic ? -0.05f : 0), 0.001);
  }
}

}  // namespace
}  // namespace tarvo
