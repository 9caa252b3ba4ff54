/*
 * Checks the device test runner and the diagnostics around it: the text of results, time stamps,
 * the event log and the overlay's read-out. The runner reads its list of tests from a folder named
 * in the launch settings, clears old results there and reports by logging blocks. The fixture
 * therefore prepares the folder before it spawns the runner, and listens to the log to collect
 * what is reported.
 */
#include <fstream>

#include "base/files.h"
#include "base/log.h"
#include "engine/scene/engine.h"
#include "game/devtools/diagnostics/diagnostics.h"
#include "game/devtools/diagnostics/event_logger.h"
#include "game/devtools/testing/test_manager.h"
#include "services/launch_settings.h"
#include "support/engine_test.h"

namespace tarvo {
namespace {

using namespace std::chrono_literals;

TEST_F(EngineTest, TestResultsEscapeServiceMessageCharactersAndReportByStatus) {
  EXPECT_EQ(TestResult::EscapeTeamCityCharacters(" it's [a|b]\r\n "), "it|'s |[a||b|]|r|n");
  EXPECT_TRUE(TestResult().IsUnset());
  TestResult cleared(StatusCodes::Error, "gone", "trace");
  // Clearing resets the status but keeps the stack trace.
  cleared.clear();
  EXPECT_TRUE(cleared.IsUnset());
  EXPECT_EQ(cleared.stackTrace, "trace");

  // The status picks the kind of message. An error gives two lines, a message and a build problem,
  // and the second carries the stack trace after the text. Line breaks inside a value become "|n",
  // so that each message stays on one line.
  const std::pair<TestResult, std::string_view> cases[] = {
      {TestResult(StatusCodes::Success, "done [x]"),
       "##teamcity[message text='|[|] done |[x|]' status='NORMAL']"},
      {TestResult(StatusCodes::Warning, "w"), "##teamcity[message text='|[|] w' status='WARNING']"},
      {TestResult(StatusCodes::Timeout, "t"), "##teamcity[buildProblem description='|[|] t' identity='999']"},
      {TestResult(StatusCodes::Error, "e", "at\nhere"),
       "##teamcity[message text='|[|] e' errorDetails='at|nhere' status='ERROR']\n"
       "##teamcity[buildProblem description='|[|] e|nat|nhere']"},
  };
  for (const auto& [result, text] : cases)
    EXPECT_EQ(result.toString(), text);
}

TEST(TestManager, StampsUseTheTwelveHourClockAndDropTrailingZeros) {
  // Months count from 0 and years from 1900, so this is 3 February 2026. The -1 lets mktime work
  // out daylight saving time.
  std::tm local{
      .tm_sec = 5, .tm_min = 7, .tm_hour = 0, .tm_mday = 3, .tm_mon = 1, .tm_year = 126, .tm_isdst = -1};
  const auto midnight = std::chrono::system_clock::from_time_t(std::mktime(&local));
  EXPECT_EQ(TestManager::FormatDatetime(midnight), "2026-02-03T12:07:05Z");
  // Hour 13 is written as 01, and 250 milliseconds as .25. The event log below keeps 24 hours and
  // all three digits.
  EXPECT_EQ(TestManager::FormatDatetime(midnight + 13h + 250ms), "2026-02-03T01:07:05.25Z");
  EXPECT_EQ(EventLogger::FormatTimeOfDay(midnight + 13h + 250ms), "13:07:05.250");
}

class RunnerTest : public EngineTest {
 protected:
  /// The blocks that the runner logs.
  std::vector<std::string> Blocks() const {
    std::vector<std::string> blocks;
    for (const auto& line : lines) {
      if (line.starts_with("<test-result>")) blocks.push_back(line);
    }
    return blocks;
  }

  // Without a value no list file is written, which stands for a missing list. The old result files
  // show whether the runner clears them.
  TestManager& StartRunner(std::optional<std::string> list) {
    folder = Engine::Options().ProfileFolder / "tests";
    std::filesystem::create_directories(folder);
    LaunchSettings::Current().TestFolder = folder.string();
    for (const char* name : {"memoryusage.csv", "framerates.csv", "loadtime.json"})
      std::ofstream(folder / name) << "old\n";
    if (list) std::ofstream(folder / TestManager::TEST_LIST_FILE) << *list;
    auto& runner = *Spawn(R"({"TestManager": {}})").Get<TestManager>();
    // Gives the runner time to start and read its list.
    RunFrames(2);
    return runner;
  }

  std::filesystem::path folder;
  std::vector<std::string> lines;
  // Declared after the lines it writes to, so it is created after them and destroyed before them.
  LogListener listener{[this](LogLevel, std::string_view line) { lines.emplace_back(line); }};
};

TEST_F(RunnerTest, WithoutAListItWarnsAndTurnsOffAfterClearingOldResults) {
  for (const auto& [list, message] :
       {std::pair<std::optional<std::string>, std::string>{
            std::nullopt, "Could not get tarvodevicetests file |[FileNotFoundException"},
        {" \n", "tarvodevicetests is empty, tests skipped"}}) {
    // Drops the blocks of the case before, so that the count below covers this run only.
    lines.clear();
    TestManager& runner = StartRunner(list);
    ASSERT_EQ(Blocks().size(), 1u);
    EXPECT_NE(Blocks()[0].find("status='WARNING'"), std::string::npos) << Blocks()[0];
    EXPECT_NE(Blocks()[0].find(message), std::string::npos) << Blocks()[0];
    EXPECT_FALSE(runner.IsEnabled());
    EXPECT_FALSE(std::filesystem::exists(folder / "memoryusage.csv"));
    EXPECT_FALSE(std::filesystem::exists(folder / "loadtime.json"));
    EXPECT_FALSE(Engine::IsQuitting());
    // The runner must be gone before the next case spawns its own.
    runner.GetNode().Destroy();
    RunFrames();
  }
}

TEST_F(RunnerTest, AnUnknownLastItemFailsTheRunAndQuits) {
  // The list is split at commas without trimming, so the second item is " Smoke" with a space and
  // matches no test. That is why the expected message has two spaces before the name.
  StartRunner("Smoke, Smoke");
  EXPECT_FALSE(std::filesystem::exists(folder / TestManager::TEST_LIST_FILE));
  RunFrames(2);
  ASSERT_EQ(Blocks().size(), 1u);
  EXPECT_NE(
      Blocks()[0].find("Unable to find test type:  Smoke. You may be attempting to run a test that does "
                       "not exist' errorDetails=''"),
      std::string::npos)
      << Blocks()[0];
  EXPECT_TRUE(Engine::IsQuitting());
  // The old contents are replaced by a header, ready for new rows.
  EXPECT_EQ(ReadFile(folder / "memoryusage.csv"), "Uptime,Allocated Memory\n");
  EXPECT_EQ(ReadFile(folder / "framerates.csv"), "Uptime,10th Frame Rate\n");
}

TEST_F(RunnerTest, AnErrorInTheLogFailsTheRunUnlessItIsAnIgnoredOne) {
  TestManager& runner = StartRunner("nothing,Smoke");
  // This text is on the list of ignored errors, so the run goes on.
  Log::Error("Failed opening GI file: lights");
  RunFrames(2);
  EXPECT_FALSE(runner.errorLogKillswitch);
  Log::Error("the board broke");
  // Only the first error is reported: the switch is then set, and this one adds no second block.
  Log::Error("and then this");
  RunFrames(2);
  TakeErrors();
  ASSERT_EQ(Blocks().size(), 1u);
  EXPECT_NE(Blocks()[0].find("text='|[|] the board broke' errorDetails='' status='ERROR'"), std::string::npos)
      << Blocks()[0];
  EXPECT_TRUE(runner.errorLogKillswitch);
  EXPECT_TRUE(runner.ActiveCoroutines.empty());
  EXPECT_TRUE(Engine::IsQuitting());
}

TEST_F(EngineTest, EventsOfOneFrameAreLoggedInOrder) {
  std::vector<std::string> lines;
  const LogListener listener([&lines](LogLevel, std::string_view line) {
    if (line.starts_with("EVENT")) lines.emplace_back(line);
  });
  EventLogger::instance()->LogEvent("first");
  EventLogger::instance()->LogEvent("second");
  // Events wait for the next frame, so nothing is logged yet.
  EXPECT_TRUE(lines.empty());
  RunFrames();
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_TRUE(lines[0].starts_with("EVENT: [") && lines[0].ends_with("] first")) << lines[0];
  EXPECT_TRUE(lines[1].ends_with("] second"));
}

TEST_F(EngineTest, TheOverlayReadsFrameTimeAndMemoryAndDebugLinesGrowOnly) {
  EXPECT_EQ(DiagnosticsOverlay::ReadOut(0.02f, 3 * 1'048'576), "20.0 ms  50 fps  3.0 MB");
  // A frame time of zero gives 0 fps instead of a division by zero.
  EXPECT_EQ(DiagnosticsOverlay::ReadOut(0, 0), "0.0 ms  0 fps  0.0 MB");
  // The argument is an index that must become valid: 3 needs four entries. A negative one still
  // leaves one entry, and a smaller one later does not shorten the list.
  OnScreenDebug::ExtendList(-5);
  EXPECT_EQ(OnScreenDebug::DebugLogs().size(), 1u);
  OnScreenDebug::ExtendList(3);
  OnScreenDebug::ExtendList(1);
  EXPECT_EQ(OnScreenDebug::DebugLogs().size(), 4u);
}

}  // namespace
}  // namespace tarvo
