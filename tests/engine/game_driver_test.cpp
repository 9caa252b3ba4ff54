#include <gmock/gmock.h>
#include <gtest/gtest-spi.h>

#include <chrono>

#include "engine/time/routine.h"
#include "engine/ui/controls/button.h"
#include "support/deadline.h"
#include "support/engine_test.h"

namespace tarvo {
namespace {

using std::chrono::steady_clock;

// Stands for work that the driver cannot see, such as a server's on a starved machine: it is done after so
// long in real time, however fast the game's clock runs. The driver's waits pass their last two seconds at
// real speed, so work that takes longer than that outlasts a wait of this timeout that is counted on the
// game's clock alone.
constexpr double TIMEOUT = 4;
constexpr auto UNSEEN_WORK = std::chrono::seconds(3);

Routine EnableWhenDone(Handle<Button> button, steady_clock::time_point done) {
  co_await Until([done] { return steady_clock::now() >= done; });
  button->SetInteractable(true);
}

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

TEST_F(EngineTest, AWaitAndATapOutlastTheGamesClockForWorkThatTakesRealTime) {
  const auto done = steady_clock::now() + UNSEEN_WORK;
  WaitUntil([&] { return steady_clock::now() >= done; }, "the unseen work", TIMEOUT);
  EXPECT_GT(GetClock().Elapsed(), TIMEOUT) << "the game's clock ran past the timeout meanwhile";

  Node& screen = Spawn(R"({"Canvas": {}, "children": [
    {"name": "Play", "rect": {"size": [100, 50]}, "Button": {"interactable": false}}]})");
  Button& play = *screen.FindDescendant("Play")->Get<Button>();
  int clicks = 0;
  play.onClick.Subscribe([&] { ++clicks; });
  play.StartRoutine(EnableWhenDone(Handle<Button>(&play), steady_clock::now() + UNSEEN_WORK));
  Tap("Play", TIMEOUT);
  EXPECT_EQ(clicks, 1);
}

TEST(Deadlines, PassOnlyOnceTheirBoundHasPassedOnTheClockAndInRealTime) {
  constexpr double LONG = 3600;
  struct Case {
    const char* name;
    double clockSeconds;
    double realSeconds;
    double clockRun;
    bool hasPassed;
  };
  const Case cases[] = {
      {"neither", 10, LONG, 5, false},
      {"the clock alone", 10, LONG, 10, false},
      {"real time alone", 10, 0, 5, false},
      {"both", 10, 0, 10, true},
  };
  for (const auto& [name, clockSeconds, realSeconds, clockRun, hasPassed] : cases) {
    SCOPED_TRACE(name);
    ManualClock clock;
    const Deadline deadline(clock, clockSeconds, realSeconds);
    clock.Advance(clockRun);
    EXPECT_EQ(deadline.HasPassed(), hasPassed);
  }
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
