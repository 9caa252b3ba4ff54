/*
 * Walks through the gallery as a user would, with real graphics, and checks the pictures it draws.
 * Shoot saves screenshots on the way, while the assertions look at draw calls and single pixels.
 */
#include "gallery/gallery.h"

#include <gmock/gmock.h>

#include "engine/render/graphics.h"
#include "support/engine_test.h"

namespace tarvo {
namespace {

/// How much neighbouring pixels differ along a row of the screen.
float SharpnessOfRow(const Picture& picture, int y) {
  // Compares the red channel alone; a row of one colour gives 0.
  float sharpest = 0;
  for (int x = 1; x < picture.Width; ++x) {
    sharpest = std::max(sharpest, std::abs(picture.At(x, y).r - picture.At(x - 1, y).r));
  }
  return sharpest;
}

class GalleryTest : public EngineTest {
 protected:
  GalleryTest() : EngineTest({.Content = true, .Graphics = true}) {}

  // Half a second passes first, so that a screen just opened has time to settle before its picture
  // is taken.
  void Shoot(std::string_view name) {
    RunSeconds(0.5);
    Screenshot(fmt::format("gallery_{}", name));
  }

  Gallery gallery;
};

TEST_F(GalleryTest, ShowsEveryPartInFewDrawCalls) {
  constexpr int MOST_DRAW_CALLS = 30;
  Shoot("home");
  EXPECT_LE(Graphics::Statistics().DrawCalls, MOST_DRAW_CALLS);
  // The taps build on each other: the field, list and tabs exist once the controls are open, and
  // Option1 once the list is.
  Tap("SettingsButton");
  Tap("NameField");
  TypeText("Vekt");
  Shoot("options");
  EXPECT_LE(Graphics::Statistics().DrawCalls, MOST_DRAW_CALLS);
  Tap("LanguageList");
  Shoot("dropdown");
  Tap("Option1");
  Tap("CardsTab");
  Shoot("cards");
  Tap("TextTab");
  Shoot("text");
}

TEST_F(GalleryTest, ThePopupBlursWhatIsBehindIt) {
  constexpr int ROW_OF_TILES = 50;
  RunFrames();
  const float before = SharpnessOfRow(Graphics::Screenshot(), ROW_OF_TILES);
  Tap("VersusButton");
  Shoot("popup");
  // Above 0 shows that the row still has a picture in it and is not one flat colour; below a fifth
  // of the earlier value shows that it was blurred.
  EXPECT_THAT(SharpnessOfRow(Graphics::Screenshot(), ROW_OF_TILES),
              testing::AllOf(testing::Gt(0), testing::Lt(before / 5)));
}

TEST_F(GalleryTest, ACanvasWithNoCameraDrawsItsRenderersToo) {
  // The high sorting order puts the patch over the gallery's home screen, which is open too.
  Spawn(R"({"style": "screen", "Canvas": {"sortingOrder": 100}, "children": [
    {"name": "Patch", "SpriteRenderer": {"sprite": "ui/skin/white", "size": [200, 200], "color": "#FF0000"}}]})");
  RunFrames();
  EXPECT_EQ(Graphics::Screenshot().At(270, 480).ToHex(), "#FF0000FF");
}

TEST_F(GalleryTest, AListIsCutAtItsViewport) {
  Tap("SettingsButton");
  const Vec2 aboveList = PositionOf(WaitForNode("Tabs")) - Vec2(0, 35);
  const Color before = Graphics::Screenshot().At(aboveList.x, aboveList.y);
  // The finger stays down, so the list is held in its scrolled place while the pixel outside its
  // viewport is read again.
  TouchDown({100, 600});
  TouchMove({100, 620});
  TouchMove({100, 660});
  EXPECT_EQ(Graphics::Screenshot().At(aboveList.x, aboveList.y), before);
}

}  // namespace
}  // namespace tarvo
