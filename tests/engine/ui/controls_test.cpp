/*
 * Drives the ready-made controls with queued taps, drags and keys, and checks their values, events
 * and places on screen. A test describes a screen in JSON, finds nodes by name, acts at their
 * middles and compares what it heard. Heights count upwards, and {540, 960} is where a control
 * lands when its rect gives no place. Names must be unique enough to find the intended node, which
 * is why a loop clears its screen before building the next.
 */
#include "engine/os/clipboard.h"
#include "engine/text/label.h"
#include "engine/ui/controls/button.h"
#include "engine/ui/controls/dropdown.h"
#include "engine/ui/controls/input_field.h"
#include "engine/ui/controls/scroll_view.h"
#include "engine/ui/controls/slider.h"
#include "engine/ui/controls/toggle.h"
#include "ui_test.h"

namespace tarvo {
namespace {

using testing::ElementsAre;

class ControlTest : public UiTest {
 protected:
  // Control has to be down before the key arrives and is let go afterwards; the last frame lets
  // that release take effect before the next input.
  void PressWithControl(Key key) {
    Input::QueueKey(Key::LeftControl, true);
    PressKey(key);
    Input::QueueKey(Key::LeftControl, false);
    RunFrames();
  }

  /// A list 500 high, with its bottom edge at 710, of rows that are 100 high.
  ScrollView& List(int rowCount) {
    // With no spacing the content is exactly 100 high per row. The list is centred on 960, so it
    // reaches from 710 to 1210.
    Screen(R"({"name": "List", "use": "ui/parts/scroll_list", "spacing": 0, "rect": {"size": [500, 500]}})");
    for (int i = 0; i < rowCount; ++i) {
      Spawn(R"({"name": "Row", "rect": {"height": 100}, "Button": {}})", FindNode("Content"));
    }
    return The<ScrollView>("List");
  }
};

TEST_F(ControlTest, OneTabIsOnAndShowsItsPage) {
  Screen(R"({"use": "ui/parts/tab_bar", "children": [
              {"name": "A", "use": "ui/parts/tab", "page": "@PageA", "isOn": true},
              {"name": "B", "use": "ui/parts/tab", "page": "@PageB"}]}, {"name": "PageA"}, {"name": "PageB"})");
  EXPECT_EQ(FindNode("PageB"), nullptr);
  std::vector<bool> heard;
  The<Toggle>("B").onValueChanged.Subscribe([&](bool on) { heard.push_back(on); });

  TapAt(MiddleOf("B"));
  // A second tap on the tab that is on neither turns it off nor reports again, so B hears one
  // true, and a false when A takes over.
  TapAt(MiddleOf("B"));
  EXPECT_TRUE(FindNode("PageB") && !FindNode("PageA"));
  TapAt(MiddleOf("A"));
  EXPECT_THAT(heard, ElementsAre(true, false));
}

TEST_F(ControlTest, ASliderFollowsTheFingerWithinItsRange) {
  Screen(R"({"name": "Slider", "use": "ui/parts/slider", "Slider": {"min": 2, "max": 4}})");
  auto& slider = The<Slider>("Slider");
  TapAt({540, 960});
  EXPECT_FLOAT_EQ(slider.Value(), 3);
  EXPECT_EQ(MiddleOf("Handle"), Vec2(540, 960));
  // The finger ends beyond the right end and far off the track, and the value stops at the
  // maximum.
  Drag({540, 960}, {1070, 400});
  EXPECT_EQ(slider.Value(), 4);

  slider.SetInteractable(false);
  // The same tap gave 3 before, so a value still at 4 shows that it was ignored.
  TapAt({540, 960});
  EXPECT_EQ(slider.Value(), 4);
}

TEST_F(ControlTest, ADropdownOpensOnScreenAndClosesWithOrWithoutAChoice) {
  Screen(
      R"({"name": "Drop", "use": "ui/parts/dropdown", "options": ["a", "b", "c"], "rect": {"bottom": 10}})");
  auto& dropdown = The<Dropdown>("Drop");
  std::vector<int> heard;
  dropdown.onValueChanged.Subscribe([&](int index) { heard.push_back(index); });

  TapAt(MiddleOf("Drop"));
  // The control sits near the bottom edge, so its list has to open upwards, with the last option
  // above the control's top.
  EXPECT_GE(AreaOf("Option2").y, AreaOf("Drop").Max().y);
  TapAt(MiddleOf("Option2"));
  EXPECT_EQ(The<Label>("Caption").Text(), "c");

  // Choosing the current option again and tapping the list itself both close it without an event.
  for (const char* way : {"Option2", "DropdownList"}) {
    TapAt(MiddleOf("Drop"));
    TapAt(MiddleOf(way));
    EXPECT_EQ(FindNode("DropdownList"), nullptr) << way;
  }
  EXPECT_THAT(heard, ElementsAre(2));
}

TEST_F(ControlTest, AnInputFieldEditsByCharactersAndShowsMarkupAsTyped) {
  Screen(R"({"name": "Field", "use": "ui/parts/input_field", "InputField": {"characterLimit": 6}})");
  auto& field = The<InputField>("Field");
  // Typed before the field has focus, so none of it may appear.
  TypeText("lost");
  TapAt({540, 960});
  TypeText("añb");
  PressKey(Key::Left);
  // Left puts the caret between "ñ" and "b", and Backspace then removes the whole "ñ", though it
  // is two bytes in UTF-8.
  PressKey(Key::Backspace);
  TypeText("<b>");
  EXPECT_EQ(field.Text(), "a<b>b");
  EXPECT_EQ(The<Label>("Text").GetLayout().Characters.size(), 5u);

  // The paste replaces the selected text, loses its line feed and is cut to the limit of six
  // characters, with "é" counted as one.
  Clipboard::SetText("é\n2345678");
  PressWithControl(Key::A);
  PressWithControl(Key::V);
  EXPECT_EQ(field.Text(), "é23456");
  // A tap at the left edge of the text puts the caret before "é", which Delete then removes.
  TapAt({AreaOf("Text").x + 1, 960});
  PressKey(Key::Delete);
  field.SetMasked(true);
  EXPECT_EQ(field.Text(), "23456");
  EXPECT_EQ(The<Label>("Text").Text(), "•••••");
}

TEST_F(ControlTest, TypingKeepsTheCaretInViewAndTheKeysFromShortcuts) {
  Screen(R"({"name": "First", "use": "ui/parts/input_field"},
            {"name": "Second", "use": "ui/parts/input_field", "rect": {"top": 0}},
            {"name": "Back", "use": "ui/parts/button_back", "key": "Escape", "rect": {"bottom": 0}})");
  std::vector<std::string> heard;
  The<Button>("Back").onClick.Subscribe([&] { heard.push_back("back"); });
  The<InputField>("Second").onSubmit.Subscribe([&](const std::string& text) { heard.push_back(text); });

  TapAt(MiddleOf("First"));
  TypeText(std::string(100, 'w'));
  // The text is far wider than the field, so it has to scroll for the caret to stay visible.
  EXPECT_TRUE(AreaOf("First/Viewport").Contains(MiddleOf("First/Caret")));
  PressKey(Key::Tab);
  TypeText("sent");
  PressKey(Key::Enter);

  TapAt(MiddleOf("Second"));
  // The first Escape is used up by the field being edited, and only the second reaches the Back
  // button's shortcut.
  PressKey(Key::Escape);
  EXPECT_TRUE(The<InputField>("Second").WasCanceled());
  EXPECT_THAT(heard, ElementsAre("sent"));
  PressKey(Key::Escape);
  EXPECT_THAT(heard, ElementsAre("sent", "back"));
}

TEST_F(ControlTest, AListGlidesOnAfterAFlingAndClicksNoRow) {
  ScrollView& list = List(50);
  RunFrames();
  bool clicked = false;
  The<Button>("Row").onClick.Subscribe([&] { clicked = true; });
  // The first row spans 1110 to 1210, so the press and the release both fall where it began. Even
  // so the drag must not count as a click.
  Drag({540, 1120}, {540, 1200}, 0.1);
  const float released = list.Content().AnchoredPosition().y;
  WaitUntil([&] { return list.Velocity == Vec2(0); });
  EXPECT_GT(list.Content().AnchoredPosition().y, released + 100);
  EXPECT_FALSE(clicked);
}

TEST_F(ControlTest, AListSpringsBackFromBeyondItsEnds) {
  // Two rows are shorter than the list and ten are longer; both must come back to the top edge at
  // 1210.
  for (const int rowCount : {2, 10}) {
    ScrollView& list = List(rowCount);
    Drag({540, 1200}, {540, 200});
    // The finger travels 1000 but the content less than half of that, so the pull is resisted
    // beyond the end.
    EXPECT_THAT(list.Content().AnchoredPosition().y, testing::AllOf(testing::Lt(-10), testing::Gt(-500)));
    RunSeconds(2);
    EXPECT_EQ(AreaOf("Content").Max().y, 1210);
    list.GetNode().Root().DestroyNow();
  }
}

TEST_F(ControlTest, AListCanBeSentToRowsThatWereJustAddedAndTakesTheWheel) {
  ScrollView& list = List(10);
  // Asked for before a frame has passed since the rows were added. 0 is the bottom and 1 the top,
  // so the content's lower edge ends at 710.
  list.SetVerticalPosition(0);
  RunSeconds(1);
  EXPECT_EQ(AreaOf("Content").y, 710);

  Input::QueueHover({540, 960});
  Input::QueueWheel({0, 100});
  RunFrames(2);
  EXPECT_FLOAT_EQ(list.VerticalPosition(), 1);
}

TEST_F(ControlTest, ARowInsideAListLeavesUprightDragsToTheList) {
  // Without inertia the positions stay where the finger leaves them. The strip is tall enough for
  // both drags to begin on it.
  Screen(R"({"name": "List", "use": "ui/parts/scroll_list", "ScrollView": {"inertia": false}, "items": [
              {"name": "Strip", "use": "ui/parts/scroll_row", "rect": {"height": 3000}, "ScrollView": {"inertia": false},
               "items": [{"rect": {"width": 3000}}]}]})");
  // Mostly upright, with 10 sideways against 400 up, so the outer list takes it and the strip must
  // not move at all.
  Drag({540, 500}, {530, 900});
  EXPECT_LT(The<ScrollView>("List").VerticalPosition(), 0.9f);
  EXPECT_EQ(The<ScrollView>("Strip").HorizontalPosition(), 0);
  Drag({900, 500}, {300, 510});
  EXPECT_GT(The<ScrollView>("Strip").HorizontalPosition(), 0.1f);
}

}  // namespace
}  // namespace tarvo
