/*
 * Covers the shell's small helpers: singletons, device ids, JSON layout, console lines and timed
 * effects. Those that are plain functions of their input are tested bare, while those that need
 * nodes, scenes or passing time run on the engine fixture.
 */
#include <gmock/gmock.h>

#include "base/log.h"
#include "game/shell/client_constants.h"
#include "game/shell/utils/console_log.h"
#include "game/shell/utils/coroutine_runner.h"
#include "game/shell/utils/json_helper.h"
#include "game/shell/utils/tarvo_utils.h"
#include "support/engine_test.h"

namespace tarvo {
namespace {

class Placed : public Singleton<Placed> {};

// OnCreate runs when instance() can already hand out the object, so the hook may use the singleton
// itself.
class Lazy : public LazySingleton<Lazy> {
  void OnCreate() override { EXPECT_EQ(instance(), this); }
};

using Singletons = EngineTest;

TEST_F(Singletons, OutliveScenesButNotTheEngine) {
  // A placed singleton is null until a node carries it. The lazy one is probed with exists(),
  // because instance() would create it.
  EXPECT_FALSE(Placed::instance());
  EXPECT_FALSE(Lazy::exists());
  const Handle<Placed> placed = Node::Create("Boot").CreateChild("Manager").Add<Placed>();
  const Handle<Lazy> lazy = Lazy::instance();
  EXPECT_EQ(lazy->GetNode().Name(), "Lazy");

  MountTemplates({{"scenes/other", "{}"}});
  Scene::Load("other");
  RunFrames();
  ASSERT_TRUE(placed && lazy);
  EXPECT_EQ(Placed::instance(), placed);
  EXPECT_THAT(Scene::FindComponents<Lazy>(), testing::ElementsAre(Lazy::instance().Get()));

  RestartEngine();
  EXPECT_FALSE(Placed::instance());
  // After Quit even the lazy singleton gives null instead of creating itself anew.
  Engine::Quit();
  EXPECT_FALSE(Lazy::instance());
}

// Accounts are keyed by these ids, so the expected texts must never change.
TEST(DeviceIds, KeepTheirEncoding) {
  const std::pair<const char*, const char*> cases[] = {
      {"", ""}, {"000fffa", "00ÄÄ0a"}, {"080002", "0202"}, {"0-4A", "a1"}, {"g24", "0A"},
  };
  for (const auto& [identifier, id] : cases)
    EXPECT_EQ(ClientConstants::EncodeDeviceId(identifier), id);
}

TEST(FormatJson, IndentsOutsideQuotes) {
  // Commas and brackets break the line outside quotes, while the comma inside "1,2" stays as it
  // is.
  EXPECT_EQ(JsonHelper::FormatJson(R"({"a":"1,2","b":[2,3]})"),
            "{\n\t\"a\":\"1,2\",\n\t\"b\":[\n\t\t2,\n\t\t3\n\t]\n}");
  // A closing bracket with nothing open still breaks the line, but the indent does not go below
  // zero.
  EXPECT_EQ(JsonHelper::FormatJson("]"), "\n]");
}

TEST(ConsoleLog, PutsATagInBracketsBeforeTheMessage) {
  std::vector<std::pair<LogLevel, std::string>> lines;
  const LogListener listener(
      [&lines](LogLevel level, std::string_view line) { lines.emplace_back(level, line); });
  ConsoleLog::PrintLine("plain");
  ConsoleLog::PrintLine("careful", Utils::LogLevel::Warning, "Tutorial");
  EXPECT_THAT(lines, testing::ElementsAre(testing::Pair(LogLevel::Info, "plain"),
                                          testing::Pair(LogLevel::Warning, "[Tutorial] careful")));
}

TEST(VibrationValue, SwingsAndDiesAway) {
  // At half time damper 0 leaves the full amplitude of 3, and damper 1 halves 2 to 1. The negative
  // damper takes nothing from the amplitude of 1.
  const struct {
    float t, amplitude;
    int cycles;
    float damper, expected;
  } cases[] = {
      {0, 5, 3, 2, 0}, {1, 5, 3, 2, 0}, {0.5f, 3, 1, 0, 3}, {0.5f, 2, 1, 1, 1}, {0.25f, 1, 2, -1, 1},
  };
  for (const auto& [t, amplitude, cycles, damper, expected] : cases)
    EXPECT_NEAR(TarvoUtils::VibrationValue(t, amplitude, cycles, damper), expected, 1e-5f)
        << t << " " << damper;
}

using TimedHelpers = EngineTest;

TEST_F(TimedHelpers, AShakeEndsWhereItBegan) {
  Node& camera = Node::Create("Camera");
  const Vec3 start(1, 2, 3);
  camera.SetLocalPosition(start);
  const RoutineHandle shake = CoroutineRunner::RunCoroutine(TarvoUtils::ShakeRoutine(camera, 0.5f, 2, false));
  RunFrames(2);
  EXPECT_NE(camera.LocalPosition(), start);
  EXPECT_EQ(camera.LocalPosition().z, start.z);
  WaitUntil([&] { return !shake.IsRunning(); });
  // The comparison is exact: the routine has to put the position back, not merely fade out close
  // to it.
  EXPECT_EQ(camera.LocalPosition(), start);
}

TEST_F(TimedHelpers, DelaysAreInMilliseconds) {
  int calls = 0;
  // A delay of 0 runs the action inside RunCoroutine, before a frame has passed.
  CoroutineRunner::RunCoroutine(TarvoUtils::SimulateDelayAction(0, [&] { ++calls; }));
  EXPECT_EQ(calls, 1);
  CoroutineRunner::RunCoroutine(TarvoUtils::SimulateDelayAction(1500, [&] { ++calls; }));
  RunSeconds(1.4);
  EXPECT_EQ(calls, 1);
  RunSeconds(0.2);
  EXPECT_EQ(calls, 2);
}

}  // namespace
}  // namespace tarvo
