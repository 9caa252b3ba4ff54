/*
 * Runs scripted tutorial steps against the fortune wheel screen and checks who controls the wheel
 * at each moment. BootWithScript starts the game with steps chained by NextStepId, and WaitForStep
 * lets the chain run until the named step is current. The first test pulls the lever once while a
 * step has it locked and once after a later step has unlocked it. The second breaks off a waiting
 * step to see that the screen gets its own way of leaving back.
 */
#include <gmock/gmock.h>

#include "game/backend/player/fortune_wheel.h"
#include "game/shop/wheel/fortune_wheel_client.h"
#include "game/shop/wheel/fortune_wheel_screen.h"
#include "scripted_steps.h"

namespace tarvo {
namespace {

using State = FortuneWheelClient::State;

class WheelSteps : public ScriptedSteps {
 protected:
  // Looks both nodes up at each call, so the wheel has to be on screen. The drag ends 40 units
  // past the range's end, so the pull does not depend on stopping exactly on the marker.
  void PullLever() {
    const Vec2 start = PositionOf(*FindNode("SpinRangeStart"));
    const Vec2 end = PositionOf(*FindNode("SpinRangeEnd"));
    Drag(start, end + Vec2(40, 0), 0.12);
  }
};

TEST_F(WheelSteps, LeadThePlayerThroughATutorialWheelAndKeepItsScreenForTheNextStep) {
  // Step e names its state in lower case, which is refused with an error, yet the chain goes on to
  // f. The value of step g has a leading space and capitals and still unlocks the lever.
  BootWithScript(R"(
      {"Id": "a", "Action": "WaitForSeconds", "Value": "2", "NextStepId": "b"},
      {"Id": "b", "Action": "SetNextFortuneWheel", "Value": "tutorial_wheel", "NextStepId": "c"},
      {"Id": "c", "Action": "ScreenTransition", "Value": "FortuneWheel", "NextStepId": "d"},
      {"Id": "d", "Action": "ControlFortuneWheelInteractability", "Value": "false", "NextStepId": "e"},
      {"Id": "e", "Action": "FortuneWheelStateChange", "Value": "spin", "NextStepId": "f"},
      {"Id": "f", "Action": "WaitForSeconds", "Value": "4", "NextStepId": "g"},
      {"Id": "g", "Action": "ControlFortuneWheelInteractability", "Value": " TRUE", "NextStepId": "h"},
      {"Id": "h", "Action": "FortuneWheelStateChange", "Value": "4", "NextStepId": "i"},
      {"Id": "i", "Action": "WaitForFortuneWheel", "NextStepId": "j"},
      {"Id": "j", "Action": "WaitForShopConfirmationReady", "NextStepId": "k"},
      {"Id": "k", "Action": "WaitForSeconds", "Value": "1000"})");
  WaitForStep("f");
  EXPECT_THAT(TakeErrors(), testing::ElementsAre(testing::HasSubstr("spin is no state of the wheel")))
      << "names are read as they are written";
  auto& screen = *Ui().GetScreen<FortuneWheelScreen>(ScreenNames::FortuneWheel);
  WaitUntil([&] { return screen.FortuneWheelClientRef && screen.IsInteractable(); }, "the wheel");
  FortuneWheelClient& client = *screen.FortuneWheelClientRef;
  // The first pull proves something only if the wheel is ready to spin, so that the lock alone can
  // hold it back. The four seconds of step f are the time in which this has to happen.
  WaitUntil([&] { return client.CurrentState() == State::WaitSpin; }, "the boats to idle");
  ASSERT_EQ(Player().FortuneWheel().fortuneWheelContext->Boxes.size(), 4u) << "the tutorial's wheel";
  PullLever();
  RunSeconds(1);
  EXPECT_EQ(client.CurrentState(), State::WaitSpin) << "the lever is locked";

  WaitForStep("h");
  PullLever();
  WaitForStep("i");
  EXPECT_EQ(client.CurrentState(), State::Spin);
  WaitUntil([] { return Ui().GetScreen(ScreenNames::RewardSummary) != nullptr; }, "the rewards", 30);
  RunSeconds(1.5);
  Tap("TapSurface");
  WaitForStep("j");
  RunSeconds(1);
  EXPECT_TRUE(Ui().IsShowing(ScreenNames::FortuneWheel)) << "the step, not the screen, decides what follows";
  EXPECT_FALSE(screen.onLeavingScreen) << "a later visit closes the screen as usual";

  // Step j ends on this call and on nothing else the test does; the next step is current at once,
  // with no frame run in between.
  Tutorials().ShopConfirmationReady();
  EXPECT_EQ(CurrentStep(), "k");
}

TEST_F(WheelSteps, AnAbandonedWaitGivesTheWheelItsOwnWayOutAgain) {
  BootWithScript(R"(
      {"Id": "a", "Action": "WaitForSeconds", "Value": "2", "NextStepId": "b"},
      {"Id": "b", "Action": "ScreenTransition", "Value": "FortuneWheel", "NextStepId": "c"},
      {"Id": "c", "Action": "WaitForFortuneWheel", "NextStepId": "d"},
      {"Id": "d", "Action": "WaitForSeconds", "Value": "1000"})");
  WaitForStep("c");
  const auto& screen = *Ui().GetScreen<FortuneWheelScreen>(ScreenNames::FortuneWheel);
  EXPECT_TRUE(screen.onLeavingScreen);
  // The handler that step c put on the screen has to go with the step, or the screen would stay
  // under the control of a tutorial that no longer runs.
  Tutorials().ResetCurrentSequence(true);
  EXPECT_FALSE(screen.onLeavingScreen) << "the end of the visit closes the screen again";
}

}  // namespace
}  // namespace tarvo
