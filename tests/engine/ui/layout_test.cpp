/*
 * Checks where layout puts nodes built from JSON, and how much area images cover. Most tests build
 * a screen through UiTest, which runs one frame, and compare whole-pixel rectangles on a screen of
 * 1080 x 1920 with y counted from the bottom. Where a test changes something and reads it back
 * without RunFrames, the change has to show at once; elsewhere a frame may pass first.
 */
#include "engine/os/display.h"
#include "engine/render/camera.h"
#include "engine/text/label.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_system.h"
#include "engine/ui/image.h"
#include "ui_test.h"

namespace tarvo {
namespace {

using LayoutTest = UiTest;

TEST_F(LayoutTest, TheShorthandPlacesARectangle) {
  // Margins go left, top, right, bottom: [1, 2, 3, 4] leaves 1080 - 1 - 3 = 1076 by 1920 - 2 - 4 =
  // 1914, starting at (1, 4). Two opposite edges win over a size: left 10 and right 70 give a
  // width of 1000, not 80. An offset from the top is turned over: top 100 with height 50 gives y =
  // 1920 - 100 - 50 = 1770. Edges also hold whatever the pivot is, as the case with left 10 and
  // top 20 shows.
  const std::pair<std::string, Rect> cases[] = {
      {R"({})", {0, 0, 1080, 1920}},
      {R"({"size": [80, 20]})", {500, 950, 80, 20}},
      {R"({"anchor": "top-right", "size": [80, 20], "pos": [-10, -5]})", {990, 1895, 80, 20}},
      {R"({"top": 100, "height": 50, "margin": [60, 0]})", {60, 1770, 960, 50}},
      {R"({"size": [80, 20], "left": 10, "right": 70, "bottom": 5})", {10, 5, 1000, 20}},
      {R"({"margin": [1, 2, 3, 4]})", {1, 4, 1076, 1914}},
      {R"({"left": 80})", {80, 0, 1000, 1920}},
      {R"({"left": 10, "top": 20, "size": [100, 100], "pivot": [0.5, 0.5]})", {10, 1800, 100, 100}},
      {R"({"anchorMin": [0.5, 0], "anchorMax": [1, 0.5], "margin": 10})", {550, 10, 520, 940}},
  };
  for (const auto& [rect, expected] : cases) {
    Node& screen = Screen(R"({"name": "Group", "children": [{"name": "Box", "rect": )" + rect + "}]}");
    EXPECT_EQ(AreaOf("Box"), expected) << rect;
    // Box is looked up by name, so the old one has to be gone before the next case builds its own.
    screen.DestroyNow();
  }
  EXPECT_THROW(Screen(R"({"rect": {"anchor": "up"}})"), TemplateError);
}

TEST_F(LayoutTest, NodeAndRectangleMoveTogetherAndChildrenFollowAtOnce) {
  Screen(R"({"name": "A", "rect": {"left": 0, "bottom": 0, "size": [200, 200]},
             "children": [{"name": "Item", "rect": {"right": 0, "top": 0, "size": [50, 50]}}]},
            {"name": "B", "rect": {"left": 500, "bottom": 0, "size": [100, 100]}})");
  Node& item = *FindNode("Item");
  // Item hangs on the top right corner of A, so it moves as A grows to 300 wide: x = 300 - 50 =
  // 250.
  The<RectTransform>("A").SetSize({300, 200});
  EXPECT_EQ(AreaOf("Item"), (Rect{250, 150, 50, 50}));

  item.SetLocalPosition(item.LocalPosition() + Vec3(10, 0, 0));
  EXPECT_EQ(RectOf(item).AnchoredPosition(), Vec2(10, 0));

  // Keep::World holds Item at x = 260 although B starts at 500, and the frame that follows must
  // not pull it to its new parent.
  item.SetParent(FindNode("B"), Keep::World);
  RunFrames();
  EXPECT_EQ(AreaOf("Item"), (Rect{260, 150, 50, 50}));

  // At offset zero Item sits in the corner of B. Keep::Local carries that offset over, not the
  // place on the screen, so Item lands in the corner of A.
  RectOf(item).SetAnchoredPosition({0, 0});
  item.SetParent(FindNode("A"), Keep::Local);
  EXPECT_EQ(AreaOf("Item"), (Rect{250, 150, 50, 50}));
}

TEST_F(LayoutTest, ACanvasFillsAnyCameraAtAnyScreenSize) {
  Node& screen =
      Screen(R"({"name": "Box", "style": "panel", "rect": {"right": 80, "top": 120, "size": [200, 400]}})");
  // Half the size in both directions halves the box: 1080 - 80 - 200 = 800 becomes 400, and 1920 -
  // 120 - 400 = 1400 becomes 700.
  Display::SetSize({540, 960});
  for (const char* lens : {R"({"orthographic": true})", R"({"fieldOfView": 35})"}) {
    SCOPED_TRACE(lens);
    // The camera stands off the origin and is turned about all three axes, so the box comes out
    // right only if the canvas follows it. The doubled braces are literal ones for fmt.
    Node& eye =
        Spawn(fmt::format(R"({{"position": [3, 4, 5], "rotation": [10, 70, 5], "Camera": {}}})", lens));
    screen.Get<Canvas>()->SetCamera(eye.Get<Camera>());
    RunFrames();
    EXPECT_EQ(AreaOf("Box"), (Rect{400, 700, 100, 200}));
    // The left edge is at 400, so one ray passes two pixels inside it and the other two pixels
    // outside.
    EXPECT_EQ(EventSystem::Raycast({402, 702}).Target, FindNode("Box"));
    EXPECT_EQ(EventSystem::Raycast({398, 702}).Target, nullptr);
  }
}

TEST_F(LayoutTest, ARowSharesItsRoomAndSkipsWhatTakesNone) {
  // Padding leaves 960 of the 1000. Fixed takes 100 and the two gaps 20, and the remaining 840 is
  // split 1 to 2 into 280 and 560. The inactive, ignored and collapsed children take no gap
  // either, or Spacer would start further right than 20 + 100 + 10 = 130. Fixed keeps its height
  // of 20 and is centred in the 60 between the paddings, hence y = 40.
  Screen(
      R"({"rect": {"left": 0, "bottom": 0, "size": [1000, 100]}, "Row": {"spacing": 10, "padding": 20}, "children": [
              {"name": "Fixed", "rect": {"size": [100, 20]}},
              {"active": false}, {"LayoutItem": {"ignore": true}}, {"Image": {}, "LayoutItem": {"collapse": true}},
              {"name": "Spacer"},
              {"name": "Double", "LayoutItem": {"grow": 2}}]})");
  EXPECT_EQ(AreaOf("Fixed"), (Rect{20, 40, 100, 20}));
  EXPECT_EQ(AreaOf("Spacer"), (Rect{130, 20, 280, 60}));
  EXPECT_EQ(AreaOf("Double"), (Rect{420, 20, 560, 60}));
}

TEST_F(LayoutTest, NestedGroupsFitWrappedTextWithinOneFrame) {
  Screen(
      R"({"name": "Panel", "rect": {"top": 0, "size": [400, 0]}, "Column": {"padding": 10}, "SizeFitter": {"height": true},
             "children": [
               {"Column": {}, "children": [{"name": "Text", "style": "body", "text": "short"}]},
               {"Grid": {"cell": [180, 50], "spacing": [20, 5]}, "children": [{}, {}, {"name": "Third"}]}]})");
  // The height of one line is measured while the text is short, so the sum below depends on no
  // font metrics.
  const float line = The<RectTransform>("Text").Height();
  The<Label>("Text").SetText("a text long enough to need a second line");
  // In this one frame the new line has to pass from the label through the inner column to the
  // height of the panel.
  RunFrames();

  EXPECT_EQ(The<Label>("Text").GetLayout().LineCount, 2);
  EXPECT_EQ(The<Label>("Text").GetLayout().Size, 40);
  // The 20 is the padding above and below. The grid has 380 to fill, just enough for 180 + 20 +
  // 180, so its third cell starts a second row: 50 + 5 + 50 = 105.
  EXPECT_NEAR(The<RectTransform>("Panel").Height(), 20 + 2 * line + 105, 0.01f);
  EXPECT_EQ(AreaOf("Third"), (Rect{350, AreaOf("Panel").y + 10, 180, 50}));
}

TEST_F(LayoutTest, AnItemStaysWhereItWasDraggedUntilItsPlaceChanges) {
  Screen(
      R"({"Column": {}, "children": [{"name": "First", "rect": {"height": 100}}, {"name": "Item", "rect": {"height": 100}}]})");
  // The column still has the same place for Item, so two more frames must not undo the move.
  FindNode("Item")->SetPosition({540, 500, 0});
  RunFrames(2);
  EXPECT_EQ(MiddleOf("Item").y, 500);

  // Without First the place of Item moves to the top, and only now is it put there: 1920 - 100 / 2
  // = 1870.
  FindNode("First")->Destroy();
  RunFrames();
  EXPECT_EQ(MiddleOf("Item").y, 1870);
}

TEST_F(LayoutTest, ImagesCoverWhatTheirTypeAndFitSay) {
  // The box is 200 x 100 and the circle's picture is square: Contain shrinks it to 100 x 100,
  // while Cover fills the box and no more. A fill takes its share of the box: 0.05 of the width is
  // 10, and a radial 0.375 of 20000 is 7500.
  const std::pair<std::string, float> coveredAreas[] = {
      {R"("sprite": "ui/skin/panel")", 200 * 100},
      {R"("sprite": "ui/skin/circle", "fit": "Contain")", 100 * 100},
      {R"("sprite": "ui/skin/circle", "fit": "Cover")", 200 * 100},
      {R"("sprite": "ui/skin/bar_gold", "type": "Filled", "fillAmount": 0.05)", 10 * 100},
      {R"("sprite": "ui/skin/circle", "type": "Filled", "fillMethod": "Vertical", "fillAmount": 0.25)",
       200 * 25},
      {R"("sprite": "ui/skin/circle", "type": "Filled", "fillMethod": "Radial", "fillAmount": 0.375)", 7500},
      {R"("sprite": "ui/skin/circle", "type": "Filled", "fillAmount": 0)", 0},
      {R"("color": "red")", 0},
  };
  for (const auto& [fields, expected] : coveredAreas) {
    const auto quads =
        Spawn(R"({"rect": {"size": [200, 100]}, "Image": {)" + fields + "}}").Get<Image>()->BuildQuads();
    float area = 0;
    for (std::size_t i = 0; i < quads.size(); i += 4) {
      // Half the cross product of the diagonals is the area of a convex quad, also when two
      // corners fall together as in a slice. For 10 x 100 the diagonals give 2000, so 1000. The
      // sign only tells the winding, hence the abs.
      const Vec3 cross = glm::cross(quads[i + 2].Position - quads[i].Position,
                                    quads[i + 3].Position - quads[i + 1].Position);
      area += std::abs(cross.z) / 2;
    }
    EXPECT_NEAR(area, expected, 1) << fields;
  }
}

}  // namespace
}  // namespace tarvo
