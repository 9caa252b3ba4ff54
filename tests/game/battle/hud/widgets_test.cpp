/*
 * Sends reports straight to the battle HUD and checks what its bars, numbers, banners and icons
 * show after fixed spans of time. Many reports are queued or animated, so the spans are part of
 * each test: a shorter one would read a value in mid-move. Several tests reuse the same widget for
 * one report after another, which also shows that the earlier report has gone or been replaced.
 */
#include "engine/anim/animator.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "game/backend/game_data.h"
#include "game/battle/widgets/battle_message.h"
#include "game/battle/widgets/battle_status_icon_handler.h"
#include "game/battle/widgets/charged_button.h"
#include "hud_test.h"

namespace tarvo {
namespace {

using tarvocore::AbilityOverTimeTypes;

class HudWidgetsTest : public HudTest {
 protected:
  HudWidgetsTest() { StartStillBattle(); }

  // Looks at the animator's state at this moment, so let some frames run after the call that
  // should change it.
  static bool IsIn(const Node& node, std::string_view state) {
    return node.Get<Animator>()->CurrentState().IsName(state);
  }
};

TEST_F(HudWidgetsTest, TheHealthTrailWaitsAndThenDrainsOneChangeAtATime) {
  // The second argument picks the layer: true for the bar on top, false for the trail beneath it.
  const auto top = [] { return Hud().GetVisualHealthPercent(1, true); };
  const auto trail = [] { return Hud().GetVisualHealthPercent(1, false); };
  // The top bar drops by 300 of 1000 to 0.7. The trail has two changes to make, 0.3 and then 0.15:
  // it still stands at 1 after 0.22 seconds, is halfway through the first at 0.75 and has finished
  // that one at 1.4.
  Hud().UpdateHealthBar(1, -300, 1000, HealthBarLayer::All);
  Hud().UpdateHealthBar(1, -150, 1000, HealthBarLayer::Bottom);
  RunSeconds(0.22);
  EXPECT_FLOAT_EQ(top(), 0.7f);
  EXPECT_EQ(trail(), 1);
  RunSeconds(0.53);
  EXPECT_NEAR(trail(), 0.85f, 0.02f);
  RunSeconds(0.65);
  EXPECT_FLOAT_EQ(trail(), 0.7f);

  // A jump moves the goal of the change under way along with it.
  Hud().UpdateHealthBar(1, -100, 1000, HealthBarLayer::AllImmediate);
  EXPECT_FLOAT_EQ(top(), 0.6f);
  RunSeconds(1);
  // From 0.7 the trail loses the queued 0.15 and the jump's 0.1.
  EXPECT_NEAR(trail(), 0.45f, 1e-5f);
  EXPECT_EQ(Hud().GetVisualHealthPercent(0, true), 1);

  // Neither end of the bar holds the queue up.
  for (const int change : {900, -2000, 250})
    Hud().UpdateHealthBar(1, change, 1000, HealthBarLayer::Top);
  // The top bar starts at 0.6. Adding 0.9 stops at 1, taking 2 stops at 0, and 0.25 is left to
  // add. Without those stops the sum would be -0.25.
  RunSeconds(2);
  EXPECT_FLOAT_EQ(top(), 0.25f);
}

TEST_F(HudWidgetsTest, NumbersAndFlickersMatchTheHitAndThenGo) {
  // Numbers show a tenth of the amount without sign or fraction, so -125 reads 12. Hits of 1, 3
  // and 9 percent on player 1 give Light, Medium and Heavy, each with its own flicker, while a hit
  // on the opponent lights Dealt.
  const struct {
    bool isPlayer1;
    int amount;
    float share;
    const char* container;
    const char* text;
    const char* state;
    std::string flicker;
  } cases[] = {
      {true, -125, -0.01f, "LeftDamage", "12", "Light", "Low"},
      {true, -300, -0.03f, "LeftDamage", "30", "Medium", "Medium"},
      {true, -900, -0.09f, "LeftDamage", "90", "Heavy", "High"},
      {true, 500, 0.05f, "LeftHealing", "50", "Heal", ""},
      {false, -900, -0.09f, "RightDamage", "90", "Heavy", "Dealt"},
      {false, 40, 0.01f, "RightHealing", "4", "Heal", ""},
  };
  for (const auto& hit : cases) {
    SCOPED_TRACE(fmt::format("{} in {}", hit.amount, hit.container));
    Hud().ShowDamageKicker(hit.isPlayer1, hit.amount, hit.share);
    RunFrames(3);
    const Node& number = Part(hit.container).Child(0);
    EXPECT_EQ(number.GetInChildren<Label>()->Text(), hit.text);
    EXPECT_TRUE(IsIn(number, hit.state));
    // Comparing the two conditions checks both that the right flicker is lit and that the others
    // are dark.
    for (const Node* flicker : Part("Flickers").Children())
      EXPECT_EQ(flicker->Get<CanvasGroup>()->Alpha > 0, flicker->Name() == hit.flicker) << flicker->Name();
    // The number has to leave its container by itself, as the next row reads Child(0) again.
    RunSeconds(1.5);
    EXPECT_EQ(Part(hit.container).ChildCount(), 0);
  }
}

TEST_F(HudWidgetsTest, TheNumberOfASuperWaitsForItsEnd) {
  Fighter(0).PlayAnimation(CharacterAnimType::Super_1);
  RunFrames(3);
  Hud().ShowDamageKicker(false, -1000, -0.2f);
  // The wait ends as soon as the number is there, so the check below sees the animation of that
  // moment.
  WaitUntil([] { return Part("RightDamage").ChildCount() > 0; }, "the number");
  EXPECT_FALSE(BattleManager::IsSuperPlaying(Fighter(0).GetCurrentAnimationType()));
}

TEST_F(HudWidgetsTest, BoardNumbersStandOnTheirCellAndAreReused) {
  Node& numbers = Part("BoardNumbers");
  // An amount of zero shows no number.
  Hud().ShowOnBoardKicker(0, 0, 0, 1, 1);
  EXPECT_EQ(numbers.ChildCount(), 0);
  const Node* first = nullptr;
  for (const int column : {2, 5}) {
    Hud().ShowOnBoardKicker(0, -420, -0.1f, column, 7);
    RunSeconds(0.5);
    ASSERT_EQ(numbers.ChildCount(), 1);
    // Keeps the address of the first number. The second has to be the same node, so a number that
    // is done leaves the container without being destroyed.
    if (!first) first = &numbers.Child(0);
    EXPECT_EQ(&numbers.Child(0), first);
    // A cell is 80 units wide and high: column 2 gives x = 160, column 5 gives 400 and row 7 gives
    // y = 560.
    EXPECT_EQ(first->LocalPosition(), Vec3(column * 80, 560, 0));
    EXPECT_EQ(first->GetInChildren<Label>()->Text(), "42");
    RunSeconds(1);
    EXPECT_EQ(numbers.ChildCount(), 0);
  }
}

TEST_F(HudWidgetsTest, ChainBannersGrowWithTheChainAndReplaceEachOther) {
  // The state's number is the count less one and stops at four, so a chain of 7 looks like one of
  // 5.
  const std::pair<int, const char*> cases[] = {{2, "ChainMessage01"},
                                               {3, "ChainMessage02"},
                                               {4, "ChainMessage03"},
                                               {5, "ChainMessage04"},
                                               {7, "ChainMessage04"}};
  for (const auto& [count, state] : cases) {
    // Shown right before the chain's message, which must take its place rather than wait behind
    // it.
    Hud().ShowTechBonusMessage();
    Hud().ShowCrashChainMessage(count);
    RunSeconds(1.5);
    EXPECT_EQ(TextOf("Chain/Text"), fmt::format("{} chain!", count));
    EXPECT_TRUE(IsIn(Part("Chain"), state)) << count;
  }

  // Texts that the banner has no room for take their turns.
  Part("Chain").Get<BattleMessage>()->Play({"one", "two"});
  RunSeconds(0.5);
  EXPECT_EQ(TextOf("Chain/Text"), "one");
  RunSeconds(1);
  EXPECT_EQ(TextOf("Chain/Text"), "two");
}

TEST_F(HudWidgetsTest, WarningsAndStatusIconsShowTheLatestReport) {
  using enum AbilityOverTimeTypes;
  Hud().ShowGarbageGemMessage(0, 14, GarbageGemMessage::Danger);
  Hud().ShowGarbageGemMessage(1, 3, GarbageGemMessage::Caution);
  // The first number is the count on the icon, and the other two fill its time: {3, 1, 4} shows 3
  // and a quarter. Stun has 0 as its first number and shows the second, 2.
  Hud().UpdateStatusIcons(0, {{DamageBuff, {3, 1, 4}}, {HealOverTime, {1, 3, 4}}, {Block, {1, 2, 2}}});
  Hud().UpdateStatusIcons(1, {{Stun, {0, 2, 3}}, {DamageOverTime, {2, 1, 2}}});
  Hud().UpdateHealthBar(1, -350, 1000, HealthBarLayer::All);
  Hud().UpdateSuper(0, 0.6f, false);
  Hud().UpdateSuper(1, 0.3f, false);
  RunSeconds(0.3);
  Hud().ShowDamageKicker(false, -2400, -0.35f);
  Hud().ShowOnBoardKicker(0, -420, -0.05f, 1, 3);
  Hud().ShowCrashChainMessage(3);
  Hud().ShowSkillUseMessage(GameData::CharacterDB().GetAbility("vekt_01_sp_01")->DisplayName);
  Director().onSkillUsed(true, tarvocore::SkillID::SkillSupportB);
  RunSeconds(0.3);
  Screenshot("battle_feedback");
  EXPECT_EQ(TextOf("CounterGems/Count") + TextOf("CounterGems/Level"), "14Danger!");
  EXPECT_EQ(TextOf("OpponentCounterGems/Count"), "3");
  EXPECT_EQ(TextOf("LeftStatus/Damage/Count"), "3");
  EXPECT_EQ(Part("LeftStatus/Damage/TimeLeft").Get<Image>()->FillAmount(), 0.25f);
  EXPECT_EQ(TextOf("RightStatus/Stunned/Count"), "2");
  EXPECT_TRUE(IsShown("Right/Frame/Stun"));
  // The icon of the support just used is enlarged for a moment, with its idle neighbour as the
  // measure.
  EXPECT_GT(Part("Left/SupportB").LocalScale().x, Part("Left/SupportA").LocalScale().x);

  // A count of zero hides the warning.
  Hud().ShowGarbageGemMessage(0, 0, GarbageGemMessage::Caution);
  // Each report replaces the one before it as a whole. Stun is not in this list, so its icon and
  // the stun frame must go.
  Hud().UpdateStatusIcons(1, {{DamageOverTime, {2, 1, 2}}});
  const auto& icons = *Part("RightStatus").Get<BattleStatusIconHandler>();
  EXPECT_TRUE(icons.HasEffect(DamageOverTime));
  EXPECT_FALSE(icons.HasEffect(Stun) || IsShown("Right/Frame/Stun") || IsShown("CounterGems"));

  RunSeconds(2);
  Hud().ShowOverstackMessage(0);
  Hud().ShowOverstackMessage(1);
  RunSeconds(0.5);
  Screenshot("battle_overstack_banner");
}

TEST_F(HudWidgetsTest, TheSuperButtonActsOnlyWhenFullAndPressedInsideItsCircle) {
  ChargedButton& button = *Part("SuperButton").Get<ChargedButton>();
  int uses = 0;
  button.onButtonUp.Subscribe([&] { ++uses; });
  const Rect area = RectOf(button).ScreenRect();

  Hud().UpdateSuper(0, 0.75f, false);
  RunSeconds(0.5);
  EXPECT_NEAR(button.Charge(), 0.5f, 0.03f);
  TapAt(area.Center());
  // Neither the tap nor the key may count yet. The check for zero uses further down covers these
  // two as well.
  PressKey(Key::C);
  EXPECT_FALSE(IsShown("Left/Meter/MeterGlow"));

  Hud().UpdateSuper(0, 1.5f, false);
  RunSeconds(0.8);
  EXPECT_EQ(button.Charge(), 1);
  EXPECT_TRUE(IsShown("Left/Meter/MeterGlow"));
  Screenshot("battle_super_ready");
  // Inside the rectangle but outside its circle: in a square of side 100 this point lies about 65
  // from the centre, and the radius is 50.
  TapAt(area.Min() + Vec2(4));
  // Pressed in the centre but released a full height away, which must not count either.
  Drag(area.Center(), area.Center() + Vec2(0, area.height));
  EXPECT_EQ(uses, 0);

  TapAt(area.Center());
  // The key does the same as the tap, and the tap has not used up the charge, so both count.
  PressKey(Key::C);
  EXPECT_EQ(uses, 2);
}

}  // namespace
}  // namespace tarvo
