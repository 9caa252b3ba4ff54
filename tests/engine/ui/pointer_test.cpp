/*
 * Checks which node hears which pointer event and in what order, and which button a tap or a key
 * press reaches. Listener components write entries such as "Card.down" to the journal of the
 * fixture, and Heard joins and empties it, so each expectation covers just the touches since the
 * one before. Tests of buttons count clicks instead.
 */
#include "base/strings.h"
#include "engine/ui/canvas.h"
#include "engine/ui/controls/button.h"
#include "engine/ui/event_system.h"
#include "ui_test.h"

namespace tarvo {
namespace {

using Journal = std::vector<std::string>;

// Entries start with the name of the node, so listeners on several nodes can share one journal. It
// is held by reference and must be there for as long as events arrive.
class Listener : public Component {
 public:
  explicit Listener(Journal& journal) : journal(journal) {}

 protected:
  void Note(std::string_view what) { journal.push_back(fmt::format("{}.{}", GetNode().Name(), what)); }

 private:
  Journal& journal;
};

struct Pressable : Listener, PressListener, ClickListener {
  using Listener::Listener;
  void OnPointerDown(PointerEvent&) override { Note("down"); }
  void OnPointerUp(PointerEvent&) override { Note("up"); }
  void OnPointerExit(PointerEvent&) override { Note("exit"); }
  void OnPointerClick(PointerEvent&) override { Note("click"); }
};

struct Draggable : Listener, DragListener, DropListener {
  using Listener::Listener;
  void OnBeginDrag(PointerEvent&) override { Note("begin"); }
  void OnDrag(PointerEvent&) override { Note("drag"); }
  void OnEndDrag(PointerEvent&) override { Note("end"); }
  void OnDrop(PointerEvent& pointer) override {
    Note("drop");
    // Hides the dragged node before its drag has ended, so that a test can tell whether the end
    // still reaches it.
    pointer.Dragged->SetActive(false);
  }
};

class PointerTest : public UiTest {
 protected:
  PointerTest() {
    // The tests aim by these areas: (50, 50) is on Card, (300, 300) on List alone, (600, 50) on
    // Slot and (900, 900) on none of them.
    Screen(R"({"name": "List", "rect": {"left": 0, "bottom": 0, "size": [400, 400]},
               "children": [{"name": "Card", "rect": {"left": 0, "bottom": 0, "size": [200, 200]}}]},
              {"name": "Slot", "rect": {"left": 500, "bottom": 0, "size": [200, 200]}})");
    FindNode("Card")->Add<Pressable>(journal);
  }

  std::string Heard() { return Join(std::exchange(journal, {}), " "); }
  void Swipe(Vec2 from, Vec2 to) {
    TouchDown(from);
    TouchMove(to);
    TouchUp(to);
  }
  /// Counts the clicks of the button of that name.
  void Count(std::string_view name) {
    The<Button>(name).onClick.Subscribe([this] { ++clicks; });
  }

  Journal journal;
  int clicks = 0;
};

TEST_F(PointerTest, AClickNeedsPressAndReleaseOnTheSameNode) {
  // Nothing here listens for drags, so a long way within Card is still a click.
  Swipe({50, 50}, {150, 150});
  EXPECT_EQ(Heard(), "Card.down Card.up Card.exit Card.click");
  Swipe({50, 50}, {300, 300});
  EXPECT_EQ(Heard(), "Card.down Card.exit Card.up");
  // The press lands on List, which has no listener, and a release over Card alone tells Card
  // nothing.
  Swipe({300, 300}, {50, 50});
  EXPECT_EQ(Heard(), "");

  TouchDown({50, 50});
  // Releasing all input ends the press with up and exit but makes no click, though the finger is
  // still over Card.
  Input::QueueReleaseAll();
  RunFrames(2);
  EXPECT_EQ(Heard(), "Card.down Card.up Card.exit");
}

TEST_F(PointerTest, ADragAboveTakesThePressAwayOncePastTheThreshold) {
  FindNode("List")->Add<Draggable>(journal);
  // Five pixels stay below the threshold, so the press remains with Card and clicks. In the long
  // swipe List takes over: Card gets its up right after the drag begins, before the finger is
  // lifted, and no click follows.
  Swipe({50, 50}, {55, 50});
  EXPECT_EQ(Heard(), "Card.down Card.up Card.exit Card.click");
  Swipe({50, 50}, {900, 900});
  EXPECT_EQ(Heard(), "Card.down Card.exit List.begin Card.up List.drag List.end");
}

TEST_F(PointerTest, TheDropComesBeforeTheEndOfTheDragWhichEvenAHiddenNodeHears) {
  FindNode("Card")->Add<Draggable>(journal);
  FindNode("Slot")->Add<Draggable>(journal);
  // Here the pressed node is itself the dragged one, so it keeps its press until the release,
  // unlike Card under a dragged List. The drop on Slot hides Card, and Card.end must come all the
  // same.
  Swipe({50, 50}, {600, 50});
  EXPECT_EQ(Heard(), "Card.down Card.exit Card.begin Card.drag Card.up Slot.drop Card.end");
}

TEST_F(PointerTest, FingersAreFollowedApartAndANodeMayDieUnderOne) {
  FindNode("Slot")->Add<Pressable>(journal);
  TouchDown({50, 50}, 0);
  TouchDown({600, 50}, 1);
  // Finger 0 loses its node while it is down. Its release must pass silently, and finger 1 must
  // still complete its click on Slot.
  FindNode("Card")->DestroyNow();
  TouchUp({50, 50}, 0);
  TouchUp({600, 50}, 1);
  EXPECT_EQ(Heard(), "Card.down Slot.down Slot.up Slot.exit Slot.click");
}

TEST_F(PointerTest, WhatCoversAButtonStopsFingersAndItsKeyAlike) {
  const std::string button = R"({"name": "Go", "use": "ui/parts/button_primary", "key": "G"})";
  // Each case gets one tap and one key press, so 2 means that both arrived and 0 that neither did;
  // a 1 would mean that they disagree. Later siblings lie in front of the button. In the last case
  // the clip ends at 1080 - 600 = 480, while the child's right of -600 restores the full width:
  // the button stays in the middle at 540, but is cut off there.
  const std::pair<std::string, int> cases[] = {
      {button, 2},
      {button + R"(, {"style": "glow"}, {"style": "body", "text": "Hi"})", 2},
      {button + R"(, {"style": "scrim", "CanvasGroup": {"blocksRaycasts": false}})", 2},
      {button + R"(, {"style": "scrim"})", 0},
      {button + R"(, {"Graphic": {"raycastTarget": true}})", 0},
      {R"({"CanvasGroup": {"interactable": false}, "children": [)" + button + "]}", 0},
      {R"({"ClipRect": {}, "rect": {"margin": [0, 0, 600, 0]}, "children": [{"rect": {"right": -600}, "children": [)" +
           button + "]}]}",
       0},
  };
  for (const auto& [nodes, expected] : cases) {
    Node& screen = Screen(nodes);
    Count("Go");
    TapAt({540, 960});
    PressKey(Key::G);
    EXPECT_EQ(std::exchange(clicks, 0), expected) << nodes;
    // The next case has a button of the same name, which Count and the key must find alone.
    screen.DestroyNow();
  }
}

TEST_F(PointerTest, TheCanvasInFrontIsHitFirstAndOneKeyPressReachesOneButton) {
  Node& front = Screen(R"({"name": "Front", "use": "ui/parts/button_plain", "key": "Escape"})");
  // Front was made first, and its higher order is what puts it before Back.
  front.Get<Canvas>()->SortingOrder = 1;
  Screen(R"({"name": "Back", "use": "ui/parts/button_plain", "key": "Escape"})");
  // The handler destroys the very button whose click is running. The same key press must not go on
  // to Back, which has become the front one by then.
  The<Button>("Front").onClick.Subscribe([&] { front.DestroyNow(); });
  Count("Back");

  PressKey(Key::Escape);
  EXPECT_EQ(FindNode("Front"), nullptr);
  EXPECT_EQ(clicks, 0);
  PressKey(Key::Escape);
  EXPECT_EQ(clicks, 1);
}

TEST_F(PointerTest, AHandlerThatThrowsIsLoggedAndTheButtonGoesOnWorking) {
  Screen(R"({"name": "Go", "use": "ui/parts/button_plain"})");
  The<Button>("Go").onClick.Subscribe([this] {
    // Counts before it throws, so the failed click is the first of the two expected at the end.
    if (++clicks == 1) throw std::runtime_error("slipped");
  });
  TapAt({540, 960});
  EXPECT_THAT(TakeErrors(), testing::ElementsAre(testing::HasSubstr("slipped")));

  The<Button>("Go").Select();
  PressKey(Key::Enter);
  EXPECT_EQ(clicks, 2);
}

}  // namespace
}  // namespace tarvo
