/*
 * Feeds keys, touches and swipes to a board with a dealt pair and checks where the pair ends up.
 * The fixture owns the GameInputHandler, runs it in the engine's pointer phase, counts the pauses
 * it asks for and passes on the touch surface's tutorial vetoes. Pause and the like are handled
 * before the board's input, which is read only while the rules accept it. Other tests need no
 * board: they check how input constants are blended by screen size and how options come back after
 * a restart.
 */
#include <gmock/gmock.h>

#include "engine/os/stored_settings.h"
#include "game/backend/player/game_options.h"
#include "game/board/input/battle_touch_input_component.h"
#include "game/board/input/game_input_handler.h"
#include "support/engine_test.h"
#include "support/test_board.h"

namespace tarvo {
namespace {

using tarvocore::RelativePosition;
using testing::ElementsAre;

/// A board with keys and a touch surface whose columns are 50 pixels wide.
class BoardInputTest : public EngineTest, public GameInputHandler::Owner, public Tracked {
 protected:
  // Has to match the columnWidth given to the surface in the constructor, as the drags are
  // measured in columns.
  static constexpr float COLUMN = 50;
  const Vec2 MIDDLE{270, 600};

  BoardInputTest() {
    Time::SetTargetFrameRate(60);
    board->Deal("RG");
    surface = Spawn(R"({"Canvas": {}, "children": [
      {"name": "Surface", "rect": {}, "BattleTouchInputComponent": {"columnWidth": 50}}]})")
                  .GetInChildren<BattleTouchInputComponent>();
    // The aliasing constructor points at the rules but shares ownership of the board, so the
    // surface keeps the whole board alive.
    surface->Setup(std::shared_ptr<PuzzleController>(board, &board->Rules));
    Engine::On(Phase::Pointers).Subscribe(this, [this] {
      // This runs in each pointer phase, so pausing also works while the board takes no input. The
      // board's state is asked for afterwards and so reflects what this call did.
      handler.ProcessInputsToGame();
      if (board->Rules.AcceptsInput()) handler.ProcessInputsToBoard();
    });
    RunFrames();
  }

  void TogglePause() override { ++pauses; }
  void ShowSwipeOffset(float) override {}
  const TutorialVetoes* TouchVetoes() const override {
    // Null once the surface's node is destroyed, as in the swipe pad test, where no tutorial can
    // veto.
    return surface ? &surface->CheckIfTutorialBlocks : nullptr;
  }

  int Column() { return board->Pair().GetFirstPieceColumn(); }
  bool IsDropping() { return board->Rules.CurrentPuzzleState == PuzzleState::ActiveGemsDropping; }

  std::shared_ptr<TestBoard> board = std::make_shared<TestBoard>();
  // Declared after the board because it is built from the board's rules; members are initialised
  // in this order and destroyed in reverse.
  GameInputHandler handler{*this, board->Rules, InputManager::instance()->KeySetA};
  Handle<BattleTouchInputComponent> surface;
  int pauses = 0;
};

TEST_F(BoardInputTest, EachKeyActsOnceHoweverLongItIsHeld) {
  // The pair starts in column 3. A whole second of holding moves it one column and the new press
  // another, which gives column 1.
  HoldKey(Key::Left, 1);
  PressKey(Key::Left);
  PressKey(Key::Z);
  PressKey(Key::P);
  EXPECT_EQ(Column(), 1);
  EXPECT_EQ(board->Pair().RelativePosition, RelativePosition::west);
  EXPECT_EQ(pauses, 1);

  // Neither key is released during the three frames, so the pair must still move one column and
  // turn once, from west back to north.
  Input::QueueKey(Key::Right, true);
  Input::QueueKey(Key::Up, true);
  RunFrames(3);
  EXPECT_EQ(Column(), 2);
  EXPECT_EQ(board->Pair().RelativePosition, RelativePosition::north)
      << "a turn pressed with a move is not lost";
  PressKey(Key::Space);
  EXPECT_TRUE(IsDropping());
}

TEST_F(BoardInputTest, AFingerDragsTapsAndFlicks) {
  TouchDown(MIDDLE);
  // Measured in columns, 3 - 1.4 = 1.6, which is column 2 with a remainder of -0.4.
  TouchMove(MIDDLE - Vec2(1.4f * COLUMN, 0));
  EXPECT_EQ(Column(), 2);
  EXPECT_NEAR(board->Pair().PositionWithinCell.x(), -0.4f, 1e-3);
  // Offsets count from where the finger came down, not from its last position: 3 + 4.6 lies beyond
  // the last column, so the pair stops at 5 and the remainder is dropped.
  TouchMove(MIDDLE + Vec2(4.6f * COLUMN, 0));
  EXPECT_EQ(Column(), 5);
  EXPECT_EQ(board->Pair().PositionWithinCell.x(), 0) << "no slide into the wall";
  TouchMove(MIDDLE);
  TouchUp(MIDDLE);
  EXPECT_EQ(Column(), 3);
  EXPECT_EQ(board->Pair().RelativePosition, RelativePosition::north) << "a drag that comes back is no tap";

  TapAt(MIDDLE);
  EXPECT_EQ(board->Pair().RelativePosition, RelativePosition::east);
  // Three hundred pixels downward in a tenth of a second make a flick. The pair drops and keeps
  // facing east, so the flick is not taken for a tap as well.
  Drag(MIDDLE, MIDDLE - Vec2(0, 6 * COLUMN), 0.1);
  EXPECT_TRUE(IsDropping());
  EXPECT_EQ(board->Pair().RelativePosition, RelativePosition::east);
}

TEST_F(BoardInputTest, TheTutorialHearsAndVetoesKeysAsItDoesTouch) {
  std::vector<InputAction> heard;
  // True blocks an action. This listener blocks everything, yet left still goes through, because
  // the later listener's false outweighs it.
  surface->CheckIfTutorialBlocks.Add(*surface, [](InputAction) { return true; });
  surface->CheckIfTutorialBlocks.Add(*this, [&](InputAction action) {
    heard.push_back(action);
    return action != InputAction::left;
  });
  for (const Key key : {Key::Right, Key::Left, Key::X, Key::Down}) {
    PressKey(key);
  }
  TapAt(MIDDLE);
  using enum InputAction;
  // A tap is heard as the same action as the X key, and blocked actions are heard too.
  EXPECT_THAT(heard, ElementsAre(right, left, rotateClock, drop, rotateClock));
  EXPECT_EQ(Column(), 2);
  EXPECT_EQ(board->Pair().RelativePosition, RelativePosition::north);
  EXPECT_FALSE(IsDropping());

  surface->RemoveAllTutorialEvents();
  PressKey(Key::Down);
  EXPECT_TRUE(IsDropping());
}

TEST_F(BoardInputTest, SwipePadsStepTurnAndDropOnRelease) {
  // With the surface gone, the handler has to read the pointer itself.
  surface->GetNode().DestroyNow();
  InputManager::instance()->AcceptMouseInput = true;
  // Pixels per millimetre, so the paths below are in millimetres and do not depend on the screen's
  // density.
  const float millimeter = 1 / InputManager::instance()->PixelsToMillimeters();
  const auto swipe = [&](std::initializer_list<Vec2> path) {
    TouchDown(MIDDLE);
    for (const Vec2 point : path) {
      TouchMove(MIDDLE + point * millimeter);
    }
    TouchUp(MIDDLE + *std::rbegin(path) * millimeter);
  };

  swipe({{-6, 0}, {-7, 0}, {-8, 0}, {-8.2f, 0}});
  EXPECT_EQ(Column(), 1) << "measured from where it passed the tap distance";
  swipe({{2, 2}});
  EXPECT_EQ(board->Pair().RelativePosition, RelativePosition::east);
  // The first swipe ends 4 mm below its first point and does not drop the pair; the next ends 7 mm
  // below it and does, in spite of a slight sideways drift.
  swipe({{0, -6}, {0, -10}});
  EXPECT_FALSE(IsDropping());
  swipe({{0, -6}, {1, -13}});
  EXPECT_TRUE(IsDropping());
}

TEST(InputConstants, AreBlendedByTheSizeOfTheScreen) {
  // The larger screen comes first, so the lookup cannot rely on ascending order.
  const std::vector<FloatInputConstants> table = {
      {8, {.gemDropDelta = 20, .gemDropWithoutTouchRelease = false, .gemVerticalAngle = 60}},
      {4, {.gemDropDelta = 10, .gemDropWithoutTouchRelease = true, .gemVerticalAngle = 30}}};
  EXPECT_EQ(InputConstants::ForScreen(table, 3).gemDropDelta, 10);
  EXPECT_EQ(InputConstants::ForScreen(table, 8).gemDropDelta, 20);
  // Size 6 is halfway between 4 and 8, so numbers are averaged; the flag cannot be and takes the
  // smaller screen's value here.
  const auto between = InputConstants::ForScreen(table, 6);
  EXPECT_EQ(between.gemDropDelta, 15);
  EXPECT_TRUE(between.gemDropWithoutTouchRelease);
  // The angle is blended before its tangent is taken: 45 degrees give 1, while averaging the
  // tangents of 30 and 60 degrees would give about 1.15.
  EXPECT_NEAR(between.gemVerticalRatio, 1, 1e-5);
  EXPECT_EQ(InputConstants::ForScreen({}, 6).gemDropDelta, 6);
}

using GameOptionsTest = EngineTest;

TEST_F(GameOptionsTest, SurviveARestartAndReachTheInput) {
  GameOptions::instance()->SetBackgroundMusic(false);
  GameOptions::instance()->SetMatchRequest(false);
  GameOptions::instance()->SetInputSwipeSensitivity(2);
  GameOptions::instance()->SetInputSnapPadding(1.7f);
  // Written past the setter to plant a stored value that must read back as Default.
  StoredSettings::SetInt(GameOptions::COLOR_BLIND_MODE_KEY, 5);
  RunFrames();
  RestartEngine();

  const auto options = GameOptions::instance();
  EXPECT_FALSE(options->isBackgroundMusicOn());
  EXPECT_TRUE(options->isMatchRequestOn()) << "kept only by the backend";
  EXPECT_EQ(options->ColorBlindMode(), ColorBlindMode::Default);
  // The padding of 1.7 was limited to 1.
  EXPECT_EQ(InputManager::instance()->InputSnapPadding, 1);
  // A sensitivity of 2 halves the drop distance of 6, which the reset below restores.
  EXPECT_EQ(InputManager::instance()->DropDelta(), 3);
  options->ResetSensitivity();
  EXPECT_EQ(InputManager::instance()->DropDelta(), 6);
}

}  // namespace
}  // namespace tarvo

namespace tarvo {
namespace {

TEST_F(BoardInputTest, QuitPressedWithPauseWinsAndPausesNothing) {
  Input::QueueKey(Key::P, true);
  Input::QueueKey(Key::F10, true);
  // P is still held in the second frame, so it must not pause then either.
  RunFrames(2);
  EXPECT_EQ(pauses, 0);
}

}  // namespace
}  // namespace tarvo
