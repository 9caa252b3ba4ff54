/*
 * Follows message popups, the loading screen and the guidance overlays from the call that opens
 * them until they close. Popups take time to appear, so tests wait for a screen before reading its
 * parts, and callbacks leave marks in a string that shows both their order and their number. The
 * guidance tests lay an overlay over a plain page, then tap through it or measure where it sits.
 */
#include "engine/audio/audio.h"
#include "engine/text/label.h"
#include "engine/ui/controls/button.h"
#include "game/shell/guidance/gesture_overlay.h"
#include "game/shell/guidance/input_blocker.h"
#include "game/shell/screens/loading_screen.h"
#include "support/stacked_screens.h"

namespace tarvo {
namespace {

using Popups = StackedScreens;
using Guidance = StackedScreens;

TEST_F(Popups, RunTheChosenActionAndThenTheCloseActionOnce) {
  std::string calls;
  const auto note = [&](char mark) { return [&calls, mark] { calls += mark; }; };
  Ui().ShowYesNoPopup("", "Not a key", "IDS_TARVO_D01_UI_SYSTEMS_BTN_YES", note('y'), "No", note('n'),
                      note('c'));
  // Asked for while the first popup is still on its way, this one is dropped with its callbacks,
  // so no x may appear in the calls.
  Ui().ShowMessagePopup("", "Dropped", "OK", note('x'), note('x'));
  WaitForScreen(ScreenNames::PopupGenericMessage);
  // Text that is not a known key is shown as it stands, while the key given for the button becomes
  // "Yes".
  EXPECT_EQ(FindNode("Message")->Get<Label>()->Text(), "Not a key");
  EXPECT_EQ(FindNode("AcceptButton/Label")->Get<Label>()->Text(), "Yes");
  EXPECT_FALSE(FindNode("PurchaseButton") || FindNode("CloseButton") || FindNode("Balance"));
  Tap("AcceptButton");
  EXPECT_EQ(calls, "yc");
  EXPECT_EQ(Audio::GetMixer().PlayingEvents(), std::vector<std::string>{"event:/UI/UI_ButtonPress_Generic"});

  Ui().ShowMessagePopup("", "Again", "OK", note('k'));
  WaitForScreen(ScreenNames::PopupGenericMessage);
  // Going back runs the action that was given with the OK button.
  GoBack();
  EXPECT_EQ(calls, "yck");
}

TEST_F(Popups, TheCloseActionCanOpenTheNextOne) {
  bool closed = false;
  // The second popup is requested from inside the close action of the first. By then the first
  // must no longer count as open, or the request would be dropped.
  Ui().ShowMessagePopup("", "First", "OK", {},
                        [&] { Ui().ShowMessagePopup("", "Second", "OK", {}, [&] { closed = true; }); });
  Tap("AcceptButton");
  WaitForScreen(ScreenNames::PopupGenericMessage);
  EXPECT_FALSE(closed);
  Tap("AcceptButton");
  EXPECT_TRUE(closed);
}

TEST_F(Popups, TheLoadingScreenForgetsItsMessage) {
  Ui().ShowLoadingScreen([](TarvoScreen& screen) {
    static_cast<LoadingScreen&>(screen).SetMainMessage("Connecting to server...");
  });
  WaitForScreen(ScreenNames::Loading);
  Screenshot("loading");
  EXPECT_EQ(FindNode("Message")->Get<Label>()->Text(), "Connecting to server...");
  // This call passes no setup, so the text set by the earlier one has to be cleared by the screen
  // itself.
  Ui().ShowLoadingScreen();
  EXPECT_EQ(FindNode("Message")->Get<Label>()->Text(), "");
}

TEST_F(Guidance, TheBlockerLeavesOnlyItsMaskOpen) {
  TarvoScreen& page = Show(Define("page"));
  int presses = 0;
  Node& area = Spawn(
      R"({"rect": {}, "Button": {}, "children": [{"name": "Mask", "rect": {"left": 200, "bottom": 400, "size": [200, 100]}}]})",
      &page.GetNode());
  area.Get<Button>()->onClick.Subscribe([&] { ++presses; });
  const auto reaches = [&](Vec2 pixel) {
    presses = 0;
    TapAt(pixel);
    return presses == 1;
  };

  InputBlocker::Show(&RectOf(*area.Find("Mask")));
  Settle();
  Screenshot("input_blocker");
  // The mask covers 200 to 400 across and 400 to 500 up in canvas units. A pixel is two units
  // here, which makes it 100 to 200 and 200 to 250. Each tap lies 3 pixels inside or outside an
  // edge.
  EXPECT_TRUE(reaches({103, 203}) && reaches({197, 247}));
  EXPECT_FALSE(reaches({97, 225}) || reaches({203, 225}) || reaches({150, 197}) || reaches({150, 253}));

  // Without a mask there is no opening, so even the middle of the former one is blocked.
  InputBlocker::Show(nullptr);
  Settle();
  EXPECT_FALSE(reaches({150, 225}));

  // No frame passes between these calls. The last one has to win, or the page would stay blocked.
  InputBlocker::Hide();
  InputBlocker::Show(nullptr);
  InputBlocker::Hide();
  Settle();
  EXPECT_TRUE(reaches({10, 10}));
}

TEST_F(Guidance, OneGestureShowsAtATime) {
  Show(Define("page"));
  Node* previous = nullptr;
  // The entries before _Count are the gestures, which holds as long as their values run from 0
  // without gaps.
  for (const auto& [value, name] : EnumEntries<GestureType>().first(static_cast<int>(GestureType::_Count))) {
    GestureOverlay::ShowGestureAtPosition(static_cast<GestureType>(value), 0.5f, 0.75f, 0);
    RunSeconds(0.55);
    Node* hint = FindNode(name);
    ASSERT_NE(hint, nullptr) << name;
    // The position is given as fractions of a canvas of 1080 by 1920: 0.5 across is 540 and 0.75
    // up is 1440.
    EXPECT_EQ(RectOf(*hint).AnchoredPosition(), Vec2(540, 1440));
    EXPECT_FALSE(previous && previous->IsActiveSelf());
    previous = hint;
    Screenshot(fmt::format("gesture_{}", value));
  }
  GestureOverlay::Hide();
  WaitUntilClosed(ScreenNames::GestureOverlay);
}

TEST_F(Guidance, TooltipsSitOnTheirSideAndCloseTheirScreenWithTheLast) {
  using enum BubbleOrientation;
  constexpr const char* TEXT = "IDS_TARVO_D01_UI_STATUSHUD_TOOLTIP_GEMS";
  Show(Define("page"));
  Ui().ShowTooltip("above", RectOf(*FindNode("Back")), Top, TEXT, 0);
  Ui().ShowTooltip("below", RectOf(*FindNode("Back")), Bottom, TEXT, 2);
  Ui().ShowTooltip("left", {100, 100}, {0.8f, 0.8f}, Left, TEXT, 2);
  Ui().ShowTooltip("right", {100, 100}, {0.2f, 0.2f}, Right, TEXT, 2);
  Ui().ShowTooltip("corner", {100, 100}, {0.1f, 0.98f}, Bottom, TEXT, 2);
  Node& screen = WaitForScreen(ScreenNames::TutorialTooltip).GetNode();
  Screenshot("tooltips");
  const auto bubble = [&](int index) {
    return RectOf(*screen.Child(index).FindDescendant("Bubble")).ScreenRect();
  };
  // Positions are in pixels on a screen 540 wide, so 0.8 across is 432 and 0.2 is 108. A target of
  // 100 units is 50 pixels wide and reaches 25 to each side, and the bubble must lie beyond that
  // edge.
  EXPECT_GT(bubble(0).Min().y, 480 + 27);
  EXPECT_LT(bubble(1).Max().y, 480 - 27);
  EXPECT_LT(bubble(2).Max().x, 432 - 25);
  EXPECT_GT(bubble(3).Min().x, 108 + 25);
  // The target sits 54 pixels from the left edge, and its bubble must not run off the screen.
  EXPECT_GT(bubble(4).Min().x, 0);

  // The bubbles given 2 seconds are due to go. "above" was given 0, which sets no end, so it holds
  // the screen open until it is hidden by name.
  RunSeconds(2);
  EXPECT_TRUE(screen.IsActiveSelf());
  Ui().HideTooltip("above");
  WaitUntilClosed(ScreenNames::TutorialTooltip);
}

}  // namespace
}  // namespace tarvo
