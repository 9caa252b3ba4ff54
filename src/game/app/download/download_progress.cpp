/*
 * Turns the progress of a download queue into two texts and two bars. A restart sets a counter to
 * -1 and stores its total; each counted update then raises the counter by one and draws it, so a
 * restart has to come before a new run. The local bar follows steps or bytes, as dataDownload
 * says, and in byte mode the finished files are summed in currentLocalDataProgress.
 */
#include "game/app/download/download_progress.h"

#include "engine/text/label.h"
#include "game/shell/controls/tarvo_progress_bar.h"

namespace tarvo {
namespace {

constexpr float BYTESTOMEGABYTES = 1.0f / (1024 * 1024);

/// Nothing to do counts as done.
double Fraction(std::int64_t done, std::int64_t total) {
  return total > 0 ? static_cast<double>(done) / static_cast<double>(total) : 1;
}

}  // namespace

void DownloadProgress::Describe(Fields& fields) {
  fields.Required("localProgressText", localProgressText);
  fields.Required("localProgressBar", localProgressBar);
  fields.Required("globalProgressText", globalProgressText);
  fields.Required("globalProgressBar", globalProgressBar);
}

void DownloadProgress::HideBars() {
  globalProgressBar->GetNode().SetActive(false);
  localProgressBar->GetNode().SetActive(false);
}

// Draws nothing itself. With 4 tasks the updates that follow show 0%, 25%, 50%, 75% and, at the
// fifth, 100%.
void DownloadProgress::RestartGlobalProgressBar(int taskCount) {
  totalGlobalProgress = taskCount;
  currentGlobalProgress = -1;
}

void DownloadProgress::UpdateGlobalProgressBar() {
  const double done = Fraction(++currentGlobalProgress, totalGlobalProgress);
  globalProgressText->SetText(fmt::format("{:.0f}%", 100 * done));
  globalProgressBar->SetProgressBar(static_cast<float>(done));
}

void DownloadProgress::RestartLocalProgressBar(int nTotalProgress) {
  Restart(nTotalProgress, false);
}

void DownloadProgress::RestartLocalProgressBar(int nTotalProgress, std::int64_t dataSize) {
  currentLocalDataProgress = 0;
  totalLocalDataSizeProgress = dataSize;
  Restart(nTotalProgress, true);
}

void DownloadProgress::Restart(int steps, bool countsBytes) {
  globalProgressBar->GetNode().SetActive(true);
  currentLocalProgress = -1;
  totalLocalProgress = steps;
  dataDownload = countsBytes;
  // Raises the counter from -1 to 0 and draws at once, so the totals and the mode have to be set
  // before this.
  UpdateLocalProgressBarStep(0);
}

void DownloadProgress::UpdateLocalProgressBar(bool nextFile, std::int64_t dataSize) {
  // Without byte counting each call is a step, whatever nextFile says.
  dataDownload && !nextFile ? UpdateLocalProgressBarData(dataSize) : UpdateLocalProgressBarStep(dataSize);
}

void DownloadProgress::UpdateLocalProgressBarStep(std::int64_t dataSize) {
  ++currentLocalProgress;
  if (dataDownload) currentLocalDataProgress += dataSize;
  // With 3 steps the bar is visible at 0, 1 and 2 and hidden at 3; with one step it stays hidden,
  // though the text is still written.
  const bool hasStepsLeft = totalLocalProgress > 1 && currentLocalProgress < totalLocalProgress;
  localProgressBar->GetNode().SetActive(hasStepsLeft && (!dataDownload || totalLocalDataSizeProgress > 0));

  // Zero, since the finished file has just been added to the sum.
  if (dataDownload) return UpdateLocalProgressBarData(0);
  SetMainMessage(fmt::format("{} / {}", currentLocalProgress, totalLocalProgress));
  localProgressBar->SetProgressBar(static_cast<float>(Fraction(currentLocalProgress, totalLocalProgress)));
}

void DownloadProgress::UpdateLocalProgressBarData(std::int64_t currentFileDownloadedSize) {
  // The result is not stored, so the argument must be all that has come of the file so far, not
  // the gain since the last report: after 10 MB of finished files, reports of 5 and then 7 MB show
  // 15 and 17.
  const std::int64_t received = currentLocalDataProgress + currentFileDownloadedSize;
  SetMainMessage(GetDownloadProgressString(received));
  localProgressBar->SetProgressBar(static_cast<float>(Fraction(received, totalLocalDataSizeProgress)));
}

void DownloadProgress::SetMainMessage(std::string message) {
  localProgressText->SetText(std::move(message));
}

float DownloadProgress::ToMegabytes(std::int64_t bytes) {
  return static_cast<float>(bytes) * BYTESTOMEGABYTES;
}

std::string DownloadProgress::ByteToString(std::int64_t bytes) {
  return fmt::format("{:.2f} MB", ToMegabytes(bytes));
}

std::string DownloadProgress::GetDownloadProgressString(std::int64_t amountToShow) const {
  return ByteToString(amountToShow) + " / " + ByteToString(totalLocalDataSizeProgress);
}

}  // namespace tarvo
