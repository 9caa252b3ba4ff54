/*
 * Checks the tutorial steps that point at, cover, hide and explain parts of the home screen.
 * Scripts written as JSON run up to a named step, and the tests then read which screens and nodes
 * are showing and which errors were logged. The steps find their targets through tags that the
 * test puts on existing buttons. The last test leaves scripts aside and tries each action code on
 * its own.
 */
#include <gmock/gmock.h>

#include "engine/ui/rect_transform.h"
#include "game/shell/guidance/gesture_overlay.h"
#include "scripted_steps.h"

namespace tarvo {
namespace {

using testing::HasSubstr;
using testing::UnorderedElementsAre;

class GuidanceSteps : public ScriptedSteps {};

TEST_F(GuidanceSteps, PointBlockAndExplainWhereTheScriptSaysAndSkipWhatTheyCannotFind) {
  // In step e "nobody" matches no node and is passed over silently, while the two names after it
  // still work. Step f asks for a parameter type that does not exist, and the list in g is never
  // closed.
  BootWithScript(R"(
      {"Id": "a", "Action": "WaitForSeconds", "Value": "1", "NextStepId": "b"},
      {"Id": "b", "Action": "ShowInputBlocker", "Value": "tour", "NextStepId": "c"},
      {"Id": "c", "Action": "ShowGesture", "Value": {"Type": "swipedown", "XRatio": 1.5, "YRatio": -2}, "NextStepId": "d"},
      {"Id": "d", "Action": "ShowTooltip", "Value": {"Id": "tip", "PositionX": 1.5, "PositionY": 0.5, "BubbleOrientation": "left",
                                                     "Message": "IDS_TARVO_D01_UI_STATUSHUD_TOOLTIP_GEMS"}, "NextStepId": "e"},
      {"Id": "e", "Action": "HideObjects", "Value": ["nobody", "news", "shop"], "NextStepId": "f"},
      {"Id": "f", "Action": "SetAnimationParameter", "Value": {"TutorialIdentifier": "lamp", "AnimationParameterType": 2,
                                                               "AnimationParameterName": "Show"}, "NextStepId": "g"},
      {"Id": "g", "Action": "DisableObjects", "Value": "[\"shop\"", "NextStepId": "h"},
      {"Id": "h", "Action": "WaitForButtonClick", "Value": {"TutorialIdentifier": "tour", "RemoveOldEvent": true}, "NextStepId": "i"},
      {"Id": "i", "Action": "HideGesture", "NextStepId": "j"},
      {"Id": "j", "Action": "HideInputBlocker", "NextStepId": "k"},
      {"Id": "k", "Action": "HideTooltip", "NextStepId": "l"},
      {"Id": "l", "Action": "ShowObjects", "Value": ["news"], "NextStepId": "m"},
      {"Id": "m", "Action": "WaitForSeconds", "Value": "100"})");
  // Both nodes are fetched before step e hides them.
  Node& news = *FindNode("NewsButton");
  Node& shop = *FindNode("ShopButton");
  Spawn(R"({"Animator": {"controller": "shell/animators/pulse"}, "TutorialIdentifier": {"Key": "lamp"}})");
  // The tags have to be in place within the one second of step a, before b looks for "tour".
  Tag("WorldTourButton", "tour");
  Tag("NewsButton", "news");
  Tag("ShopButton", "shop");
  WaitForStep("h");
  RunSeconds(0.5);
  Screenshot("tutorial_guidance_on_home");

  // The ratios 1.5 and -2 are clamped to 1 and 0, which on a width of 1080 gives (1080, 0).
  EXPECT_EQ(RectOf(*FindNode("SwipeDown")).AnchoredPosition(), Vec2(1080, 0)) << "at the clamped corner";
  EXPECT_TRUE(Ui().IsShowing(ScreenNames::TutorialTooltip));
  EXPECT_FALSE(news.IsActiveSelf());
  EXPECT_FALSE(shop.IsActiveSelf());
  EXPECT_THAT(TakeErrors(), UnorderedElementsAre(
                                HasSubstr("2 is not a valid Animation Type"),
                                HasSubstr("[SetObjectInteractabilityTutorialAction] Error parsing the data")))
      << "a step that cannot do its work says so and lets the script go on";

  // Only the hole lets a finger through, and the tutorial's press does not open the tour.
  TapAt(PositionOf(*FindNode("MultiPlayerLaunchButton")));
  // Gives a screen that the tap had wrongly opened time to appear.
  RunSeconds(1);
  EXPECT_EQ(CurrentStep(), "h");
  // The script asks for the button's old event to be removed, so this tap completes the step
  // without opening the tour.
  Tap("WorldTourButton");
  WaitForStep("m");
  RunSeconds(1);
  EXPECT_FALSE(Ui().IsShowing(ScreenNames::WorldTour));
  EXPECT_FALSE(Ui().IsShowing(ScreenNames::Multiplayer));
  // Steps i, j and k each take down one of these overlays before m is reached.
  for (const ScreenNames overlay :
       {ScreenNames::GestureOverlay, ScreenNames::InputBlocker, ScreenNames::TutorialTooltip}) {
    EXPECT_FALSE(Ui().IsShowing(overlay)) << EnumName(overlay);
  }
  EXPECT_TRUE(news.IsActiveSelf());
}

TEST_F(GuidanceSteps, ADialogHoldsItsStepUntilItClosesAndAMissingOneHoldsNothing) {
  BootWithScript(R"(
      {"Id": "a", "Action": "WaitForSeconds", "Value": "2", "NextStepId": "b"},
      {"Id": "b", "Action": "ShowDialog", "Value": {"VisualDialogId": 99}, "NextStepId": "c"},
      {"Id": "c", "Action": "ShowDialog", "Value": {"VisualDialogId": 1, "ShowFadeIn": true}, "NextStepId": "d"},
      {"Id": "d", "Action": "WaitForSeconds", "Value": "1000"})");
  WaitForStep("c");
  EXPECT_THAT(TakeErrors(), testing::ElementsAre(HasSubstr("Dialog 99 doesn't exist")));
  WaitForScreen(ScreenNames::VisualDialogPopup);
  RunSeconds(1);
  // The step is still current after a second with the dialog open, so it ends with the closing and
  // not with the opening.
  EXPECT_EQ(CurrentStep(), "c");
  Tap("CloseButton");
  WaitForStep("d");
  WaitUntilClosed(ScreenNames::VisualDialogPopup);
}

TEST(TutorialSteps, EveryActionCodeButTwoMakesItsAction) {
  // The bound is the last action code, so one added after it must become the new bound to be
  // covered.
  for (int code = 0; code <= static_cast<int>(TutorialActions::WaitForLoadoutElementClicked); ++code) {
    SCOPED_TRACE(code);
    auto step = FromJson<Tutorial>(Json::Object({{"Id", "step"}, {"Action", code}}));
    // A result that is ready at once means that there was no action to run.
    const bool hasAction = !step.ExecuteAction([] {}).await_ready();
    EXPECT_EQ(hasAction, code != 29 && code != 46);
  }
}

}  // namespace
}  // namespace tarvo
