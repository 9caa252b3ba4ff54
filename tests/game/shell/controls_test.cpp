/*
 * Drives the shell's controls on small nodes spawned from JSON: buttons, bars, selection looks,
 * hints and timed elements. A test changes the state through the control or a tap, lets frames or
 * seconds pass where the control needs them, and then reads the outcome from the node, such as its
 * image, its activity or the events it raised.
 */
#include "engine/anim/animator.h"
#include "engine/render/sprite.h"
#include "engine/ui/controls/slider.h"
#include "engine/ui/image.h"
#include "game/backend/player/game_options.h"
#include "game/shell/controls/advanced_progress_bar.h"
#include "game/shell/controls/button_toggler.h"
#include "game/shell/controls/object_switches.h"
#include "game/shell/controls/tarvo_button.h"
#include "game/shell/controls/tarvo_progress_bar.h"
#include "game/shell/transitions/generic_animation_callback.h"
#include "game/shell/transitions/loading_container.h"
#include "game/shell/transitions/popping_canvas.h"
#include "support/screen_test.h"

namespace tarvo {
namespace {

// The canvas is spawned as a member, so it stands before a test body starts and can be the parent
// of what the test spawns.
class Controls : public ScreenTest {
 protected:
  Node& canvas = Spawn(R"({"style": "screen"})");
};

TEST_F(Controls, AButtonDimsAndComesBackToItsOwnOpacity) {
  Node& node = Spawn(R"({"style": ["image", "button"], "color": "ink/0.8"})", &canvas);
  // Disabled, the button shows 0.4, half of its own 0.8. Enabling it has to give back 0.8 and not
  // full opacity, so the disabled case must come first.
  for (const auto& [interactable, alpha] : {std::pair(false, 0.4f), std::pair(true, 0.8f)}) {
    node.Get<TarvoButton>()->SetInteractable(interactable);
    RunFrames(1);
    EXPECT_FLOAT_EQ(node.Get<Image>()->Alpha(), alpha);
  }
}

TEST_F(Controls, APictureFollowsTheColourBlindModeWhileShown) {
  GameOptions& options = *GameOptions::instance();
  int changes = 0;
  options.OnColorBlindModeChanged.Subscribe([&] { ++changes; });
  Node& node = Spawn(R"({"Image": {"sprite": "ui/emblems/coin"},
                         "AlternateColorBlindSprite": {"alternateSprite": ["ui/emblems/gem"]}})",
                     &canvas);
  const auto shown = [&] { return node.Get<Image>()->GetSprite().get(); };
  const Sprite* own = shown();

  options.SetColorBlindMode(ColorBlindMode::RedGreen);
  const Sprite* alternate = shown();
  EXPECT_NE(alternate, own);
  options.SetColorBlindMode(ColorBlindMode::Default);
  EXPECT_EQ(shown(), own);

  // An inactive picture keeps its sprite when the mode changes and catches up when it is
  // activated. The event fires all the same, which makes three changes in all.
  node.SetActive(false);
  options.SetColorBlindMode(ColorBlindMode::RedGreen);
  EXPECT_EQ(shown(), own);
  node.SetActive(true);
  EXPECT_EQ(shown(), alternate);
  EXPECT_EQ(changes, 3);
}

TEST_F(Controls, ButtonsToggleAndClose) {
  Node& panel = Spawn(R"({"children": [
    {"name": "Switch", "rect": {"top": 0, "height": 200},
     "Button": {"buttonType": "Toggle", "ImageOn": "@On", "ImageOff": "@Off"},
     "children": [{"name": "On", "Image": {}}, {"name": "Off", "Image": {}}]},
    {"name": "Close", "rect": {"bottom": 0, "height": 200}, "Button": {"buttonType": "Close"}}]})",
                      &canvas);
  Tap("Switch");
  EXPECT_FALSE(FindNode("On")->Get<Image>()->IsEnabled());
  EXPECT_TRUE(FindNode("Off")->Get<Image>()->IsEnabled());
  // The close button names no target; it is its parent panel that goes inactive.
  Tap("Close");
  EXPECT_FALSE(panel.IsActiveSelf());
}

TEST_F(Controls, ABarSpreadsItsProgressOverItsSteps) {
  auto& bar = Instantiate<AdvancedProgressBar>("shell/step_bar", &canvas);
  const auto fill = [](int step) { return FindNode(fmt::format("Step{}", step))->Get<Image>(); };
  // Half of 3 steps is 1.5 steps: the first is full, the second half full and the third empty.
  bar.SetSteps(3);
  bar.SetProgress(0.5f);
  EXPECT_EQ((std::vector{fill(1)->FillAmount(), fill(2)->FillAmount(), fill(3)->FillAmount()}),
            (std::vector{1.0f, 0.5f, 0.0f}));
  EXPECT_FLOAT_EQ(RectOf(*FindNode("Step2Frame")).Width(), 200 - 8);
  Screenshot("step_bar");

  // Step 1 is already full here, but the bar as a whole is not. Its sprite is kept to show that a
  // completed bar changes the look of its steps.
  const auto partFull = fill(1)->GetSprite();
  // A step beyond the end is held to the last one, so 7 becomes 3.
  bar.SetStep(7);
  EXPECT_EQ(bar.Step(), 3);
  EXPECT_NE(fill(1)->GetSprite(), partFull);
  // A bar keeps at least one step, so 0 becomes 1.
  bar.SetSteps(0);
  EXPECT_EQ(bar.Steps(), 1);
  EXPECT_EQ(FindNode("Step2"), nullptr);
}

TEST_F(Controls, ABarAnimatesEitherWayAndAnnouncesOnlyTheEnd) {
  auto& bar = Instantiate<AdvancedProgressBar>("shell/step_bar", &canvas);
  RunFrames(1);
  std::vector<float> announced;
  bar.OnProgressChanged.Subscribe([&](float value) { announced.push_back(value); });
  for (const float target : {0.8f, 0.2f}) {
    const float from = bar.Progress();
    // An animation takes about a second. After half of it the bar is near the middle, 0.5 on the
    // way from 0.8 to 0.2, and the further 0.6 seconds see it finished. Values on the way must not
    // be announced, or the list would hold more than the two targets.
    bar.Animate(target);
    RunSeconds(0.5);
    EXPECT_NEAR(bar.Progress(), (from + target) / 2, 0.05f);
    RunSeconds(0.6);
  }
  EXPECT_EQ(announced, (std::vector{0.8f, 0.2f}));
}

TEST_F(Controls, APlainBarIsHeldToItsRangeAndOnlyRises) {
  Node& node = Spawn(R"({"rect": {}, "Image": {}, "children": [{"name": "Slider", "Slider": {}}],
                         "TarvoProgressBar": {"ImageToAdjust": "@.", "SliderToAdjust": "@Slider"}})",
                     &canvas);
  auto& bar = *node.Get<TarvoProgressBar>();
  const auto shown = [&] {
    return std::pair(node.Get<Image>()->FillAmount(), FindNode("Slider")->Get<Slider>()->Value());
  };
  // 1.7 is held to 1, and the image and the slider have to agree.
  bar.SetProgressBar(1.7f);
  EXPECT_EQ(shown(), std::pair(1.0f, 1.0f));

  bar.StartRoutine(bar.AnimateProgressBar(0.9f, 0.5f, 1));
  EXPECT_EQ(shown(), std::pair(0.5f, 0.5f)) << "it does not fall, it jumps";
  // The start value shows at once, before a frame runs. The bar then fills at a full length per
  // second: 0.25 after a quarter of a second, and 0.5 reached well before a second is over. The
  // last argument is therefore not the length of this animation.
  bar.StartRoutine(bar.AnimateProgressBar(0, 0.5f, 1));
  EXPECT_EQ(shown(), std::pair(0.0f, 0.0f));
  RunSeconds(0.25);
  EXPECT_NEAR(shown().first, 0.25f, 0.05f);
  RunSeconds(0.5);
  EXPECT_EQ(shown(), std::pair(0.5f, 0.5f));
}

TEST_F(Controls, AButtonSoundsByItsTypeUnlessItNamesItsOwnSound) {
  const std::pair<const char*, std::string_view> cases[] = {
      {R"({"buttonType": "Buy"})", "event:/UI/UI_Reward_Generic"},
      {R"({"buttonType": "Icon"})", "event:/UI/UI_ButtonPress_Generic"},
      {R"({"buttonType": "Close"})", "event:/UI/UI_ButtonPress_Back"},
      {R"({"buttonType": "FightStart", "AudioEventRef": "event:/UI/UI_Scroll"})", "event:/UI/UI_Scroll"},
  };
  for (const auto& [button, sound] : cases) {
    SCOPED_TRACE(button);
    // The doubled braces are literal ones to fmt; the pair between them takes the button's JSON.
    EXPECT_EQ(Spawn(fmt::format(R"({{"Button": {}}})", button), &canvas).Get<TarvoButton>()->ClickSound(),
              sound);
  }
}

TEST_F(Controls, ASelectedLookFallsBackToTheNormalOne) {
  const Color teal = *Color::Parse("#2FD0C0");
  const Color gold = *Color::Parse("#FFC247");
  Node& plain = Spawn(R"({"Image": {"color": "#2FD0C0"}, "ButtonToggler": {}})", &canvas);
  Node& marked =
      Spawn(R"({"Image": {"color": "#2FD0C0"}, "ButtonToggler": {"colorOnSelect": "#FFC247"}})", &canvas);
  // This toggler sets no colour for selection, so it keeps its normal teal.
  plain.Get<ButtonToggler>()->SetIsSelected(true);
  marked.Get<ButtonToggler>()->SetIsSelected(true);
  EXPECT_EQ(plain.Get<Image>()->GetColor(), teal);
  EXPECT_EQ(marked.Get<Image>()->GetColor(), gold);
  // SetSelected changes the look alone. The colour goes back to teal, while IsSelected still
  // reports what SetIsSelected stored.
  marked.Get<ButtonToggler>()->SetSelected(false);
  EXPECT_EQ(marked.Get<Image>()->GetColor(), teal);
  EXPECT_TRUE(marked.Get<ButtonToggler>()->IsSelected());
}

TEST_F(Controls, AHintGoesAtTheEndOfATapUnlessItIsSparedOneEvent) {
  Node& hint = Spawn(R"({"DisableOnNextClick": {}})", &canvas);
  auto& disable = *hint.Get<DisableOnNextClick>();
  TouchDown({100, 100});
  // A skip covers a single event, a press or a release, and not a whole tap. Asked for between the
  // two, it is spent on the release; asked for before the press, it is gone by the time the
  // release comes.
  disable.Exposed_SkipNextClick();
  TouchUp({100, 100});
  EXPECT_TRUE(hint.IsActiveSelf()) << "the release was spared";

  disable.Exposed_SkipNextClick();
  TouchDown({100, 100});
  EXPECT_TRUE(hint.IsActiveSelf());
  TouchUp({100, 100});
  EXPECT_FALSE(hint.IsActiveSelf()) << "the press used up the spared event";
}

TEST_F(Controls, ASpinnerClosesAfterItsAnimationUnlessItIsShownAgain) {
  auto& spinner = Instantiate<LoadingContainer>("shell/loading_container", &canvas);
  const Node& node = spinner.GetNode();
  EXPECT_FALSE(node.IsActiveSelf());
  // Hiding a spinner that is not shown must not upset the Show that follows.
  spinner.Hide();
  spinner.Show();
  spinner.Hide();
  RunFrames(2);
  // This comes while the closing animation is under way and has to cancel it. Otherwise the
  // spinner would go inactive during the next second, and the check right after the last Hide
  // would fail.
  spinner.Show();
  RunSeconds(1);
  spinner.Hide();
  EXPECT_TRUE(node.IsActiveSelf());
  RunSeconds(1);
  EXPECT_FALSE(node.IsActiveSelf());
}

TEST_F(Controls, AStateReportsItsExitOncePerVisit) {
  Node& node = Spawn(R"({"GenericAnimationCallback": {}, "Animator": {"controller": {"states": {
    "Once": {"clip": {"length": 0.2, "tracks": {}},
             "behaviours": {"GenericAnimationCallbackBehaviour": {"UseUpdateToCheckExitCallback": true}}},
    "Rest": {}}}}})");
  std::vector<int> exits;
  node.Get<GenericAnimationCallback>()->onStateExit.Subscribe(
      [&](int state, int) { exits.push_back(state); });
  // The first visit outlasts the clip of 0.2 seconds, so its exit is reported while the state is
  // still current, and leaving for Rest must not report it again. The second visit lasts only 0.1
  // seconds, so its exit comes from leaving. That makes two.
  for (const auto& [state, seconds] : {std::pair("Once", 1.0), {"Rest", 0.1}, {"Once", 0.1}, {"Rest", 0.1}}) {
    // Playing a state that is already current would start it over, so it is left alone.
    if (!node.Get<Animator>()->CurrentState().IsName(state)) node.Get<Animator>()->Play(state);
    RunSeconds(seconds);
  }
  EXPECT_EQ(exits, std::vector(2, NameHash("Once")));
}

TEST_F(Controls, APoppingElementKeepsItsTimetable) {
  auto& popping =
      *Spawn(R"({"PoppingCanvas": {"IntroScaleCurve": [[0, 0], [1, 1, "linear"]]}})").Get<PoppingCanvas>();
  std::string calls;
  popping.OnStayStart = [&] { calls += "stay "; };
  popping.OnAnimationEnd = [&] { calls += "end"; };
  // The times passed add up to 2 seconds, and the reported end lies 0.2 beyond that. The element
  // is at full scale by half a second and stays at the middle position, x 10, after its end.
  popping.Init(Vec3(0), 0, {10, 0, 0}, 2, Vec3(0), 0);
  EXPECT_NEAR(popping.GetTimeEnd() - Time::Elapsed(), 2.2, 1e-4);
  RunSeconds(0.5);
  EXPECT_NEAR(popping.GetNode().LocalScale().x, 1, 0.1f);
  RunSeconds(2);
  EXPECT_EQ(calls, "stay end");
  EXPECT_EQ(popping.GetNode().LocalPosition().x, 10);
}

}  // namespace
}  // namespace tarvo
