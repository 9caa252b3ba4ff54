#pragma once

#include "engine/scene/behaviour.h"

namespace tarvo {

class Label;
class TarvoProgressBar;

/// The two bars of the download screen: one for the whole queue, and one for the task at hand, which counts
/// steps or bytes and shows only while there is more than one step and some are left.
class DownloadProgress {
 public:
  /// Adds its fields to those of the screen.
  void Describe(Fields& fields);

  void HideBars();
  void RestartGlobalProgressBar(int taskCount);
  /// One more task has begun; the first call shows 0%.
  void UpdateGlobalProgressBar();

  /// Both also bring the queue's bar into view.
  void RestartLocalProgressBar(int nTotalProgress);
  void RestartLocalProgressBar(int nTotalProgress, std::int64_t dataSize);
  void UpdateLocalProgressBar(bool nextFile, std::int64_t dataSize);
  void UpdateLocalProgressBarStep(std::int64_t dataSize);
  /// What has arrived of a file that is not finished.
  void UpdateLocalProgressBarData(std::int64_t currentFileDownloadedSize);
  void SetMainMessage(std::string message);

  std::int64_t TotalDownloadBytes() const { return totalLocalDataSizeProgress; }
  std::int64_t GetRemainingDownloadBytes() const {
    return totalLocalDataSizeProgress - currentLocalDataProgress;
  }
  static float ToMegabytes(std::int64_t bytes);
  static std::string ByteToString(std::int64_t bytes);
  std::string GetDownloadProgressString(std::int64_t amountToShow) const;

 private:
  void Restart(int steps, bool countsBytes);

  Handle<Label> localProgressText;
  Handle<TarvoProgressBar> localProgressBar;
  Handle<Label> globalProgressText;
  Handle<TarvoProgressBar> globalProgressBar;

  int totalGlobalProgress = 0;
  int currentGlobalProgress = -1;
  int totalLocalProgress = 0;
  int currentLocalProgress = -1;
  std::int64_t totalLocalDataSizeProgress = 0;
  std::int64_t currentLocalDataProgress = 0;
  bool dataDownload = false;
};

}  // namespace tarvo
