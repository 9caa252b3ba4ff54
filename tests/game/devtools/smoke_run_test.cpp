#include <gmock/gmock.h>

#include <fstream>

#include "base/files.h"
#include "engine/scene/engine.h"
#include "game/devtools/testing/test_manager.h"
#include "services/launch_settings.h"
#include "support/game_test.h"
#include "support/title_data.h"

namespace tarvo {
namespace {

using testing::HasSubstr;

/// The whole game, started with "Smoke" in its test list, against a private server on the test clock.
class SmokeRun : public GameTest {
 protected:
  explicit SmokeRun(TestServerOptions serverOptions = {}) : GameTest(std::move(serverOptions)) {}

  void LaunchWithList(std::string_view list) {
    folder = Engine::Options().ProfileFolder / "device-tests";
    std::filesystem::create_directories(folder);
    LaunchSettings::Current().TestFolder = folder.string();
    std::ofstream(folder / TestManager::TEST_LIST_FILE) << list;
    results.clear();
    Launch();
  }

  /// Runs the game until it quits by itself; `eachFrame` may meddle with it on the way.
  void RunUntilQuit(const std::function<void()>& eachFrame = [] {}) {
    WaitUntil(
        [&eachFrame] {
          eachFrame();
          return Engine::IsQuitting();
        },
        "the runner to quit the game", 30 * 60);
  }

  std::string Results() const {
    std::string all;
    for (const auto& block : results)
      all += block + "\n";
    return all;
  }

  std::filesystem::path folder;
  std::vector<std::string> results;
  std::vector<std::string> missedButtons;
  LogListener listener{[this](LogLevel, std::string_view line) {
    if (line.starts_with("<test-result>")) results.emplace_back(line);
    if (line.find("Failed to find button") != std::string_view::npos) missedButtons.emplace_back(line);
  }};
};

TEST_F(SmokeRun, WalksTheScreensPlaysThreeBattlesAndQuitsWithSuccess) {
  LaunchWithList("Smoke");
  RunUntilQuit();
  EXPECT_EQ(Engine::Current().ExitStatus(), 0);
  ASSERT_EQ(results.size(), 1u) << Results();
  EXPECT_THAT(results[0], HasSubstr("All tests succeeded! |[Smoke|]' status='NORMAL'"));
  EXPECT_THAT(missedButtons, testing::IsEmpty()) << "every control that the walk presses is on its screen";
  for (const char* file : {"loadtime.json", "assetbundletime.json", "memoryusage.csv", "framerates.csv"})
    EXPECT_TRUE(std::filesystem::exists(folder / file)) << file;
  EXPECT_THAT(ReadFile(folder / "loadtime.json").value_or(""), HasSubstr("\"LoadTimeSeconds\":"));
  EXPECT_FALSE(std::filesystem::exists(folder / TestManager::TEST_LIST_FILE));
}

TEST_F(SmokeRun, AControlThatIsRenamedFailsTheRunWithTheScreenItShouldHaveOpened) {
  LaunchWithList("Smoke");
  RunUntilQuit([] {
    if (Node* button = FindNode("CreditsBtn")) button->SetName("CreditsButtonRenamed");
  });
  EXPECT_EQ(Engine::Current().ExitStatus(), 1);
  ASSERT_EQ(results.size(), 1u) << Results();
  EXPECT_THAT(results[0], HasSubstr("(Smoke) Unable to find credits screen within 10 sec."));
  EXPECT_THAT(results[0], HasSubstr("status='ERROR'"));
}

/// A player still in the main tutorial: it shows the home screen and then waits on a screen that never comes.
class SmokeRunInTheTutorial : public SmokeRun {
 protected:
  SmokeRunInTheTutorial()
      : SmokeRun({.TitleData = {{"Tutorial 2.0", R"([
          {"Id": "home", "Action": "ScreenTransition", "Value": "Home", "NextStepId": "wait"},
          {"Id": "wait", "TutorialStep": 1, "Action": "WaitForScreen", "Value": "Leaderboard"}])"}}}) {}
};

TEST_F(SmokeRunInTheTutorial, FailsAtOnceSayingThatTheTutorialComesFirst) {
  LaunchWithList("Smoke");
  RunUntilQuit();
  EXPECT_EQ(Engine::Current().ExitStatus(), 1);
  ASSERT_EQ(results.size(), 1u) << Results();
  EXPECT_THAT(results[0], HasSubstr("(Smoke) The player has not finished the main tutorial"));
  EXPECT_THAT(missedButtons, testing::IsEmpty()) << "it presses nothing";
}

/// A player past the main tutorial who has opened none of the walk's screens yet, so that each shows its
/// first-visit tips: the lobby's open a popup of pictures over it.
class SmokeRunOnFirstVisits : public SmokeRun {
 protected:
  SmokeRunOnFirstVisits()
      : SmokeRun({.TitleData = {{"Tutorial 2.0", FirstVisitTipsAlone()},
                                {"ScenesWithOnDemand", ReadTitleData("ScenesWithOnDemand").value().Dump()},
                                {"TutorialAssetBundles", "[]"}}}) {}
};

TEST_F(SmokeRunOnFirstVisits, WaitsForEachScreensTipsAndClosesTheirPopups) {
  LaunchWithList("Smoke");
  RunUntilQuit();
  ASSERT_EQ(results.size(), 1u) << Results();
  EXPECT_THAT(results[0], HasSubstr("All tests succeeded! |[Smoke|]' status='NORMAL'"));
  EXPECT_THAT(missedButtons, testing::IsEmpty());
}

}  // namespace
}  // namespace tarvo
