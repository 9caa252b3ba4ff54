/*
 * Checks the texts and the visibility of two progress bars, one for a queue of tasks and one for
 * the packages of a single task. ProgressHolder wraps DownloadProgress in a component, so that a
 * node spawned from JSON can bind the bars and labels to it by path. The tests restart a bar, feed
 * it updates and read its label back.
 */
#include "game/app/download/download_progress.h"

#include <gmock/gmock.h>

#include "engine/text/label.h"
#include "support/engine_test.h"

namespace tarvo {
namespace {

using testing::ElementsAre;

/// The two bars of the download screen, on their own.
class ProgressHolder : public Component {
 public:
  // Hands the fields straight on, so the keys in the JSON are those of DownloadProgress itself.
  void Describe(Fields& fields) override { progress.Describe(fields); }

  DownloadProgress progress;
};

// Spawn finds the component by this name, which has to match the key in the JSON and is not the
// name of the class.
const RegisterComponent<ProgressHolder> REGISTRATION("DownloadProgressHolder");

class DownloadProgressTest : public EngineTest {
 protected:
  DownloadProgressTest() : EngineTest({.Content = true}) { progress.HideBars(); }

  std::string Text(const char* bar) const { return root.Find(bar)->Find("Value")->Get<Label>()->Text(); }
  bool Shows(const char* bar) const { return root.Find(bar)->IsActiveInHierarchy(); }

  // Must stay declared before progress, which is a reference into this node.
  Node& root = Spawn(R"({"children": [{"name": "Global", "use": "shell/progress_bar"},
                                      {"name": "Local", "use": "shell/progress_bar"}],
      "DownloadProgressHolder": {"globalProgressBar": "@Global", "globalProgressText": "@Global/Value",
                                 "localProgressBar": "@Local", "localProgressText": "@Local/Value"}})");
  DownloadProgress& progress = root.Get<ProgressHolder>()->progress;
};

TEST_F(DownloadProgressTest, TheQueuesBarStepsFromNoneToAll) {
  progress.RestartGlobalProgressBar(11);
  std::vector<std::string> shown;
  // Twelve updates for eleven tasks: the first one shows 0%. Shares are rounded to the nearest, so
  // 6 of 11, or 54.5, shows as 55%.
  for (int task = 0; task <= 11; ++task) {
    progress.UpdateGlobalProgressBar();
    shown.push_back(Text("Global"));
  }
  EXPECT_THAT(shown,
              ElementsAre("0%", "9%", "18%", "27%", "36%", "45%", "55%", "64%", "73%", "82%", "91%", "100%"));
}

TEST_F(DownloadProgressTest, TheTasksBarShowsOnlyWhileMoreThanOnePackageIsLeft) {
  EXPECT_FALSE(Shows("Global"));
  progress.RestartLocalProgressBar(1, 3 << 20);
  EXPECT_TRUE(Shows("Global"));
  EXPECT_FALSE(Shows("Local"));
  progress.UpdateLocalProgressBar(true, 3 << 20);
  EXPECT_FALSE(Shows("Local"));

  const std::int64_t megabyte = 1 << 20;
  progress.RestartLocalProgressBar(3, 6 * megabyte);
  EXPECT_TRUE(Shows("Local"));
  EXPECT_EQ(Text("Local"), "0.00 MB / 6.00 MB");
  // Bytes of a running package show at once, but are not added to those reported later: the text
  // below is 2 + 1 = 3 MB, without this half.
  progress.UpdateLocalProgressBarData(megabyte / 2);
  EXPECT_EQ(Text("Local"), "0.50 MB / 6.00 MB");
  progress.UpdateLocalProgressBar(true, 2 * megabyte);
  progress.UpdateLocalProgressBar(false, megabyte);
  EXPECT_EQ(Text("Local"), "3.00 MB / 6.00 MB");
  // Only the update with true lowers the remainder, 6 - 2 = 4 MB, while the text already counts
  // the other one too.
  EXPECT_EQ(progress.GetRemainingDownloadBytes(), 4 * megabyte);
  progress.UpdateLocalProgressBar(true, 2 * megabyte);
  EXPECT_TRUE(Shows("Local"));
  // The third finished package of three hides the bar.
  progress.UpdateLocalProgressBar(true, 2 * megabyte);
  EXPECT_FALSE(Shows("Local"));

  progress.RestartLocalProgressBar(3, 0);
  EXPECT_FALSE(Shows("Local")) << "nothing to fetch";
}

}  // namespace
}  // namespace tarvo
