/*
 * Queues raw input and checks how it is spread over frames. Changes that would hide each other
 * within one frame, such as a press and release of the same key, are held back for later frames.
 * The tests therefore compare a list of readings, one for each frame, instead of one state.
 */
#include "engine/input/input.h"

#include <gmock/gmock.h>

#include "base/enum_names.h"
#include "support/engine_test.h"

namespace tarvo {
namespace {

using testing::ElementsAre;

class InputTest : public EngineTest {
 protected:
  /// What `read` answers in each frame until all queued input is through, and in one more.
  template <class Read>
  auto EachFrame(Read read) {
    std::vector<decltype(read())> readings;
    for (bool more = true; more;) {
      // Asked before the frame runs, so the loop adds one more frame after the queue has emptied.
      // Four key changes that need a frame each thus give five readings.
      more = Input::HasQueued();
      RunFrames();
      readings.push_back(read());
    }
    return readings;
  }

  static std::string TouchesNow() {
    std::string text;
    for (const Touch& touch : Input::Touches()) {
      text += fmt::format("[{} {} {} {}]", touch.FingerId, EnumName(touch.Phase), touch.Position.x,
                          touch.Delta.x);
    }
    return text;
  }
};

TEST_F(InputTest, TwoQuickPressesWithinOneFrameAreBothSeen) {
  for (const bool down : {true, false, true, false}) {
    Input::QueueKey(Key::Left, down);
  }
  EXPECT_THAT(EachFrame([] { return Input::Axis("Horizontal"); }), ElementsAre(-1, 0, -1, 0, 0));
}

TEST_F(InputTest, AKeyboardRepeatTypesButDoesNotPress) {
  Input::QueueKey(Key::Escape, true);
  // A second press without a release between is a repeat: it counts as typed, but not as pressed.
  Input::QueueKey(Key::Escape, true);
  EXPECT_THAT(
      EachFrame([] { return std::pair(Input::WasButtonPressed("Cancel"), Input::WasTyped(Key::Escape)); }),
      ElementsAre(std::pair(true, true), std::pair(false, true), std::pair(false, false)));
}

TEST_F(InputTest, TextAndEditingKeysKeepTheirOrder) {
  Input::SetTextEntry(true);
  Input::QueueText("a");
  Input::QueueKey(Key::Backspace, true);
  Input::QueueText("ñ");
  EXPECT_THAT(EachFrame([] { return Input::TypedText() + (Input::WasTyped(Key::Backspace) ? "<" : ""); }),
              ElementsAre("a", "<", "ñ", ""));
}

TEST_F(InputTest, EachTouchBeginsAndEndsInAFrameOfItsOwn) {
  Input::QueueTouch(0, TouchPhase::Began, {10, 0});
  Input::QueueTouch(1, TouchPhase::Began, {50, 0});
  Input::QueueTouch(0, TouchPhase::Moved, {12, 0});
  Input::QueueTouch(0, TouchPhase::Ended, {15, 0});
  // Finger 7 never began, so its end must leave no trace in the readings.
  Input::QueueTouch(7, TouchPhase::Ended, {99, 0});
  // Two fingers may begin in the same frame. The move to 12 and the end at 15 share the next one,
  // so its delta is 15 - 10 = 5.
  EXPECT_THAT(EachFrame(TouchesNow), ElementsAre("[0 Began 10 0][1 Began 50 0]",
                                                 "[0 Ended 15 5][1 Stationary 50 0]", "[1 Stationary 50 0]"));
}

TEST_F(InputTest, APauseLetsGoOfEverything) {
  Input::QueueKey(Key::Down, true);
  TouchDown({10, 0});
  // Pausing and resuming at once is enough: the key is released and the touch canceled, not ended.
  Engine::Current().SetPaused(true);
  Engine::Current().SetPaused(false);
  RunFrames();
  EXPECT_TRUE(Input::WasReleased(Key::Down));
  EXPECT_EQ(TouchesNow(), "[0 Canceled 10 0]");
}

TEST_F(InputTest, AnUnboundAxisIsReportedOnce) {
  EXPECT_EQ(Input::Axis("Sideways") + Input::Axis("Sideways"), 0);
  EXPECT_EQ(TakeErrors().size(), 1u);
}

}  // namespace
}  // namespace tarvo
