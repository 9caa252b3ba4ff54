#include <gmock/gmock.h>
#include <gtest/gtest-spi.h>

#include "engine/ui/controls/button.h"
#include "support/engine_test.h"

namespace tarvo {
namespace {

TEST_F(EngineTest, ATapWaitsForItsButtonAndTellsWhatIsInTheWay) {
  Node& screen = Spawn(R"({"Canvas": {}, "children": [
    {"name": "Panel", "children": [
      {"name": "Play", "rect": {"anchor": "top", "size": [100, 50]}, "Button": {"interactable": false}}]},
    {"name": "Cover", "Button": {}}]})");
  Button& play = *screen.FindDescendant("Play")->Get<Button>();
  int clicks = 0;
  play.onClick.Subscribe([&] { ++clicks; });
  const auto expectRefusal = [this](const char* name, const char* reason) {
    EXPECT_THAT([&] { Tap(name, 1); },
                testing::ThrowsMessage<std::runtime_error>(testing::HasSubstr(reason)));
  };

  expectRefusal("Cover/Play", "no such active node");
  expectRefusal("Play", "'Root/Cover' is hit instead");
  screen.Find("Cover")->Destroy();
  expectRefusal("Play", "not interactable");

  play.CallAfter(2, [&] { play.SetInteractable(true); });
  Tap("Root/Play");
  EXPECT_EQ(clicks, 1);
}

TEST(GameDriverTest, ALoggedErrorFailsTheTest) {
  const auto logAnError = [] {
    const GameDriver driver;
    Log::Error("out of order");
  };
  EXPECT_NONFATAL_FAILURE(logAnError(), "out of order");
}

}  // namespace
}  // namespace tarvo
