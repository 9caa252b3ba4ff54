/*
 * Drives shell widgets the way a player would: a test spawns a canvas from JSON, finds a widget by
 * node name, drags across the screen or lets time pass, and then reads the widget's state. Show
 * and Part share the canvas handle, so a canvas must be spawned before Part is called. Screen
 * positions are in pixels with y pointing up. The widgets range from a card carousel and its drop
 * slot to paged views, perspective alignment, and motion driven by curves, tilt and the time
 * scale.
 */
#include <gmock/gmock.h>

#include "engine/anim/animator.h"
#include "engine/os/device.h"
#include "engine/render/camera.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "game/shell/utils/time_scaler.h"
#include "game/shell/widgets/align_perspective.h"
#include "game/shell/widgets/drag/drop_slot.h"
#include "game/shell/widgets/motion/animate_unscaled.h"
#include "game/shell/widgets/motion/gyro_component.h"
#include "game/shell/widgets/motion/transform_tweener.h"
#include "game/shell/widgets/scrolling/advanced_scroll_rect.h"
#include "game/shell/widgets/swipe/simple_swipe_container.h"
#include "game/shell/widgets/swipe/swipe_page.h"
#include "support/screen_test.h"

namespace tarvo {
namespace {

using testing::ElementsAre;

/// Widgets on a canvas whose units are pixels.
class WidgetTest : public ScreenTest {
 protected:
  // Wraps the given JSON nodes in one canvas and runs frames, so that the layout is done before
  // the caller measures or drags anything. Another call replaces the handle.
  Node& Show(const std::string& children) {
    canvas = Spawn(R"({"rect": {}, "Canvas": {}, "children": [)" + children + "]}");
    RunFrames();
    return *canvas;
  }

  template <class T>
  T& Part(std::string_view name) {
    return *canvas->FindDescendant(name)->Get<T>();
  }

  /// A carousel of cards 200 wide along the bottom, and a slot above it.
  AdvancedScrollRect& ShowCarousel(int cards) {
    // Card is an inactive template, so the list starts without cards and GetNewElement adds them
    // one by one.
    Show(R"({"name": "Card", "active": false, "rect": {"size": [200, 200]}, "CanvasGroup": {},
             "ScrollElementScaler": {"canvasGroup": "@."}},
            {"name": "Slot", "rect": {"size": [200, 200], "top": 100}, "DropSlot": {"actionWhenDropped": "FITINPOSITION",
             "AllowDragOut": true, "DragDistance": 0.05, "AllowRelease": true, "ReleaseDistance": 0.2}},
            {"name": "List", "use": "ui/parts/scroll_row", "rect": {"size": [200, 200], "bottom": 100}, "spacing": 0,
             "ScrollView": {"as": "AdvancedScrollRect", "templateElement": "@Card", "isCarousel": true,
                            "updateIndexWhileDragging": true, "draggable": true, "minDragDistance": 0.1}})");
    auto& list = Part<AdvancedScrollRect>("List");
    for (int i = 0; i < cards; ++i) {
      list.GetNewElement();
    }
    list.UpdateCarouselPositions();
    return list;
  }

  // The middles of the list and the slot. The list is 200 high and 100 above the bottom, which
  // gives 200; the slot is 100 below the top, which on a screen 960 high gives 960 - 200 = 760.
  const Vec2 LIST{270, 200};
  const Vec2 SLOT{270, 760};
  Handle<Node> canvas;
};

TEST_F(WidgetTest, ACarouselSnapsToTheNearestCardAndShapesTheOthers) {
  auto& list = ShowCarousel(5);
  std::vector<int> reported;
  list.onChangedIndex.Subscribe([&](int index) { reported.push_back(index); });
  list.UpdateAnchoredPositionByIndex(2, /*triggerEvent=*/false);
  // With five cards the last index is 4, so this call is ignored: card 2 stays current, and
  // nothing is reported although the event is asked for.
  list.UpdateAnchoredPositionByIndex(5, /*triggerEvent=*/true);
  const auto cards = list.Content().GetNode().Children();
  EXPECT_EQ(cards[2]->LocalScale().x, 1.5f);
  EXPECT_EQ(cards[1]->Get<CanvasGroup>()->Alpha, 0.5f);
  EXPECT_EQ(cards[0]->Get<ScrollElementHandler>()->ScrollingDelta, 2);
  EXPECT_EQ(cards[0]->Get<ScrollElementHandler>()->ScrollingSign, -1);

  // 150 of a card's 200 pixels is three quarters of a step from card 2, so card 3 is the nearest
  // at release.
  Drag(LIST, LIST - Vec2(150, 0), 2);
  EXPECT_TRUE(list.isMoving());
  WaitUntil([&] { return !list.isMoving(); });
  EXPECT_THAT(reported, ElementsAre(3));
  // Index 3 over the 4 steps between five cards.
  EXPECT_FLOAT_EQ(list.HorizontalPosition(), 0.75f);

  list.AllowMovement = false;
  Drag(LIST, LIST + Vec2(200, 0));
  EXPECT_EQ(list.CurrentElement(), 3);
}

TEST_F(WidgetTest, ACarouselMayHoldOneCardOrNone) {
  auto& list = ShowCarousel(1);
  list.UpdateAnchoredPositionByIndex(0, /*triggerEvent=*/true);
  EXPECT_EQ(list.CurrentElement(), 0);
  EXPECT_EQ(list.Content().GetNode().Child(0).Get<ScrollElementHandler>()->ScrollingDelta, 0);
  // A fraction taken as index over count minus one would be 0 / 0 for a single card, and the
  // position must not turn into a NaN.
  EXPECT_TRUE(std::isfinite(list.Content().AnchoredPosition().x));

  list.CleanContentElements();
  list.UpdateCarouselPositions();
  list.UpdateAnchoredPositionByIndex(0, /*triggerEvent=*/true);
  list.FixScrollPosition(-1);
  RunFrames(2);
  EXPECT_EQ(list.CurrentElement(), -1);
}

TEST_F(WidgetTest, ACardIsPulledFromItsListIntoASlotAndOutAgain) {
  auto& list = ShowCarousel(3);
  list.UpdateAnchoredPositionByIndex(1, /*triggerEvent=*/false);
  Node& card = list.Content().GetNode().Child(1);
  auto& slot = Part<DropSlot>("Slot");
  int changes = 0;
  slot.onElementChanged.Subscribe([&](DropSlot&) { ++changes; });
  RunFrames();
  const Vec3 home = card.LocalPosition();

  // 300 above the list's middle is y = 500, between the list's top edge at 300 and the slot's
  // bottom edge at 660.
  Drag(LIST, LIST + Vec2(0, 300));
  EXPECT_EQ(card.LocalPosition(), home) << "let go over nothing";
  EXPECT_FALSE(DragHandler::ActiveItem());
  WaitUntil([&] { return !list.isMoving(); });

  Drag(LIST, SLOT);
  EXPECT_EQ(card.Parent(), &slot.GetNode());
  EXPECT_EQ(changes, 1);

  card.Get<DragHandler>()->SetEnabled(false);  // So that the slot gets the drag.
  // The flag is used up by one release: the first drag leaves the card in the slot, and the same
  // drag repeated takes it out.
  slot.CancelNextRelease = true;
  Drag(SLOT, SLOT - Vec2(0, 400));
  EXPECT_EQ(slot.CurrentObject(), card.Get<DragHandler>());
  // The drag ends at y = 360, above the list, so the card goes back to its old parent and index
  // without being dropped there.
  Drag(SLOT, SLOT - Vec2(0, 400));
  EXPECT_FALSE(slot.CurrentObject());
  EXPECT_EQ(card.Parent(), &list.Content().GetNode());
  EXPECT_EQ(card.SiblingIndex(), 1) << "back in its own place";
  // One change for going in and one for coming out; neither the missed drop nor the cancelled
  // release counts.
  EXPECT_EQ(changes, 2);
}

TEST_F(WidgetTest, BatchingLeavesEachPieceWhereItWas) {
  Show(R"({"name": "Row", "active": false, "rect": {"height": 100}, "children": [
            {"name": "B", "rect": {"size": [50, 50], "left": 10}}, {"name": "A", "rect": {}}]},
          {"name": "List", "use": "ui/parts/scroll_list",
           "ScrollView": {"as": "AdvancedScrollRect", "templateElement": "@Row", "batchChildren": true}})");
  auto& list = Part<AdvancedScrollRect>("List");
  list.GetNewElement();
  Node& piece = *list.GetNewElement().Find("B");
  RunFrames();
  const Rect before = RectOf(piece).ScreenRect();
  list.Batch();
  RunFrames();
  EXPECT_EQ(piece.Parent()->Name(), "BatchedElements");
  // Two rows give four pieces, and index 3 fits an order grouped by name: A, A, B, B, with the
  // second row's B at the end.
  EXPECT_EQ(piece.SiblingIndex(), 3);
  EXPECT_EQ(RectOf(piece).ScreenRect(), before);
}

TEST_F(WidgetTest, SwipePagesTurnByDragAndByTimerWhileTheirScreenTakesInput) {
  Ui().ShowMessagePopup("", "", "", {});
  TarvoScreen& screen = WaitForScreen(ScreenNames::PopupGenericMessage);
  Show(R"({"name": "Dot", "active": false, "Image": {}, "SimpleSwipePagerDot": {"dotImage": "@."}},
          {"name": "Page", "active": false, "rect": {}, "children": [{"name": "Dots"}],
           "SimpleSwipeComponent": {"DotsContainer": "@Dots", "DotSample": "@Dot"}},
          {"name": "Pages", "rect": {}, "SimpleSwipeContainer": {}})");
  auto& pages = Part<SimpleSwipeContainer>("Pages");
  pages.Setup(screen);
  for (int i = 0; i < 3; ++i) {
    pages.AddDisplayFromTemplate(*canvas->Find("Page")->Get<SimpleSwipeComponent>());
  }
  pages.ActivateFirst();
  const auto shown = [&] { return pages.GetInChildren<SimpleSwipeComponent>()->GetNode().SiblingIndex(); };
  EXPECT_EQ(pages.GetNode().Child(0).Find("Dots")->Child(2).Get<Image>()->Alpha(), 1);

  Drag(LIST, LIST + Vec2(50, 0));
  EXPECT_EQ(shown(), 0);
  // One pixel decides: 50 leaves the page alone and 51 turns it. A drag to the right goes forward,
  // from page 0 to page 1.
  Drag(LIST, LIST + Vec2(51, 0));
  EXPECT_EQ(shown(), 1);
  pages.AutoSwap = true;
  RunSeconds(2.3);
  EXPECT_EQ(shown(), 2);
  screen.SetInteractable(false);
  RunSeconds(1.2);
  EXPECT_EQ(shown(), 2);
}

TEST_F(WidgetTest, APagedViewRestsOnWholePages) {
  Show(R"({"name": "Book", "rect": {"size": [400, 960]},
           "SwipePage": {"content": "@Leaves", "pageContainer": "@Leaves", "horizontal": true, "vertical": false},
           "children": [{"name": "Leaves", "rect": {"size": [400, 960], "left": 0, "top": 0}}]})");
  auto& book = Part<SwipePage>("Book");
  for (int i = 0; i < 3; ++i) {
    book.AddPage(Node::Create("Leaf"));
  }
  // Pages are 400 wide, so 150 falls short of half a page and springs back, while 300 turns one
  // page. The fourth drag finds no page after 2 and stays there.
  for (const auto& [distance, page] : {std::pair(-150, 0), {-300, 1}, {-300, 2}, {-300, 2}}) {
    Drag({400, 500}, {400 + distance, 500});
    RunSeconds(1);
    EXPECT_EQ(book.CurrentIndex(), page);
    EXPECT_NEAR(book.Content().AnchoredPosition().x, -400 * page, 0.5);
  }
}

TEST_F(WidgetTest, AnElementAtItsOwnDepthLooksAsItWouldOnTheCanvas) {
  canvas = Spawn(R"({"children": [{"name": "Eye", "Camera": {}}, {"name": "Plane", "style": "screen",
    "Canvas": {"camera": "@Eye"}, "children": [{"name": "Near", "rect": {"size": [200, 100], "left": 90, "top": 300}}]}]})");
  RunFrames();
  Node& element = *canvas->FindDescendant("Near");
  const Rect flat = RectOf(element).ScreenRect();
  // Moved 600 nearer to the camera, the element would look larger. Alignment has to shrink it to
  // make up for that, hence a scale below 0.9 with the same screen rect to within half a pixel.
  element.SetLocalPosition(element.LocalPosition() - Vec3(0, 0, 600));
  element.Add<AlignPerspective>();
  RunFrames();
  EXPECT_LT(element.LocalScale().x, 0.9f);
  EXPECT_LT(glm::distance(RectOf(element).ScreenRect().Min(), flat.Min()), 0.5f);
  EXPECT_LT(glm::distance(RectOf(element).ScreenRect().Max(), flat.Max()), 0.5f);
}

TEST_F(WidgetTest, AnElementThatCannotBeAlignedStaysAsItIs) {
  canvas = Spawn(R"({"children": [{"name": "Eye", "Camera": {}}, {"name": "Plane", "style": "screen",
    "Canvas": {"camera": "@Eye"}, "children": [
      {"name": "Shifted", "position": [0, 10, 0], "children": [{"name": "Under", "position": [0, 0, -600]}]},
      {"name": "Squashed", "position": [0, 0, -600], "scale": [1, 1, 0.99]}]}]})");
  RunFrames();
  // Under is refused because its parent is offset, which is logged as an error. Squashed is
  // refused because its z scale of 0.99 differs from the other two, and that happens silently, so
  // an empty text here stands for no error at all.
  for (const auto& [name, error] : {std::pair("Under", "non-identity transform"), {"Squashed", ""}}) {
    SCOPED_TRACE(name);
    Node& element = *canvas->FindDescendant(name);
    const Vec3 position = element.Position();
    const Vec3 scale = element.LocalScale();
    const auto& align = element.Add<AlignPerspective>();
    RunFrames();
    EXPECT_FALSE(align.AllConstrainsWereMet);
    EXPECT_EQ(element.Position(), position);
    EXPECT_EQ(element.LocalScale(), scale);
    const auto errors = TakeErrors();
    EXPECT_THAT(errors, testing::SizeIs(*error ? 1 : 0));
    EXPECT_THAT(errors, testing::Each(testing::HasSubstr(error)));
  }
}

TEST_F(WidgetTest, MotionFollowsMarkersTiltAndTimeScale) {
  Show(R"({"name": "First", "position": [10, 0, 0]}, {"name": "Second", "position": [10, 20, 0], "scale": 3},
          {"name": "Mover", "TransformTweener": {"transitions": [
            {"TransitionCurve": [[0, 0], [0.5, 1]], "TargetTransform": "@First"},
            {"TransitionCurve": [[0, 0], [1, 1]], "TargetTransform": "@Second"}]}},
          {"name": "Stuck", "position": [5, 0, 0], "TransformTweener": {"transitions": [{"TargetTransform": "@First"}]}},
          {"name": "Tilted", "GyroComponent": {}, "GyroPositionController": {"lockAxisZ": true}},
          {"name": "AlsoTilted", "position": [0, 7, 0], "GyroPositionController": {}},
          {"name": "Steady", "Animator": {}, "AnimateUnscaled": {}})");
  Device::Facts().Acceleration = {0.1f, -0.2f, -0.9f};
  auto& tweener = Part<TransformTweener>("Mover");
  tweener.StartTween();
  Part<TransformTweener>("Stuck").StartTween();
  // The two curves end at 0.5 and 1, so 2 seconds are enough even if they run one after the other.
  RunSeconds(2);
  EXPECT_LT(glm::distance(tweener.GetNode().LocalPosition(), Vec3(10, 20, 0)), 0.2f);
  EXPECT_EQ(canvas->Find("Stuck")->LocalPosition(), Vec3(5, 0, 0)) << "a curve without keys";
  tweener.ResetTween();
  EXPECT_EQ(tweener.GetNode().LocalScale(), Vec3(1));

  Node& tilted = *canvas->Find("Tilted");
  EXPECT_EQ(tilted.LocalPosition(), Vec3(0)) << "a device without an accelerometer";
  Device::Facts().HasAccelerometer = true;
  RunFrames();
  EXPECT_EQ(tilted.LocalPosition(), Vec3(1, -2, 0));
  // The tilt is multiplied by 10 and added to the starting position: y is 7 - 2 = 5. Here z
  // follows too, as -9, because this node does not lock that axis.
  EXPECT_EQ(canvas->Find("AlsoTilted")->LocalPosition(), Vec3(1, 5, -9));
  // The gyroscope is shared by count: hiding one user leaves it on for the other, and it goes off
  // with the last.
  tilted.SetActive(false);
  EXPECT_EQ(tilted.LocalPosition(), Vec3(0));
  EXPECT_TRUE(Device::Facts().GyroscopeEnabled);
  canvas->Find("AlsoTilted")->DestroyNow();
  EXPECT_FALSE(Device::Facts().GyroscopeEnabled);
  EXPECT_EQ(GyroComponent::UsageCount(), 0);

  TimeScaler::SetTimeScale(0.25f);
  EXPECT_EQ(Part<Animator>("Steady").Speed(), 4);
  // At 0.25 the speed is 1 / 0.25 = 4. A scale of 0 has no inverse, so the speed stops at 100.
  Part<AnimateUnscaled>("Steady").OnTimeScaleChanged(0);
  EXPECT_EQ(Part<Animator>("Steady").Speed(), 100);
}

}  // namespace
}  // namespace tarvo
