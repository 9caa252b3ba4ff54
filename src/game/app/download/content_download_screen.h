#pragma once

#include <deque>

#include "game/app/download/download_progress.h"
#include "game/shell/screens/tarvo_screen.h"

namespace tarvo {

/// Stands between the log-in and the home screen. It waits for the title data and then runs the start-up
/// tasks one at a time, each until it succeeds: after six failures in a row the player is asked to go on.
///
/// Options: optionally a `LoadType`, or its number.
class ContentDownloadScreen : public TarvoScreen {
 public:
  enum class LoadType { All, OnlyAssetBundles };

  void Describe(Fields& fields) override;
  void Unload() override;

  /// The packages have arrived, and the real seconds that this took.
  bool DownloadFinished() const { return downloadFinished; }
  float DownloadTime() const { return downloadTime; }
  /// Hands over after a short pause.
  void DownloadComplete();

  /// Without a subscriber the screen goes on to the home screen by itself.
  Event<> onComplete;
  bool PauseTaskQueue = false;

 protected:
  Routine Init(ScreenOptions options) override;
  void OnStart() override;
  void OnUpdate() override;
  void OnAppPause(bool paused) override;

 private:
  struct QueuedTask;
  /// Shared with the callbacks that complete it.
  using TaskPointer = std::shared_ptr<QueuedTask>;
  using TaskMethod = void (ContentDownloadScreen::*)(const TaskPointer&);

  struct QueuedTask {
    TaskMethod Task;
    bool HasError = false;
    bool IsCompleted = false;
    int attempts = 0;

    void Complete(bool hasError = false);
  };

  // The queue: content_download_screen.cpp

  void UpdateHint();
  void Do(const TaskPointer& task);
  void FillQueue();
  void RunNextTask();
  void AskToRetry();
  void OnDownloadingPaused();
  void OnConnectionLost();
  void OnConnectionRegained();

  // The tasks: content_download_tasks.cpp

  void LoadTitleData(const TaskPointer& task);
  Routine WaitForTitleData(TaskPointer task);
  void TerminateBannedBuild(const TaskPointer& task);
  void InitializeCharacters(const TaskPointer& task);
  void InitializeUserData(const TaskPointer& task);
  void GetServerTime(const TaskPointer& task);
  void InitializeTutorial(const TaskPointer& task);
  void InitializeStore(const TaskPointer& task);
  void InitializeSocial(const TaskPointer& task);
  void InitializeNewsFeed(const TaskPointer& task);
  void DownloadBundles(const TaskPointer& task);
  void UpdateBundleDownloadProgress(const std::string& url, std::int64_t totalBytes);
  void UpdatePartialBundleDownloadProgress(const std::string& url, float fraction, std::int64_t totalBytes);
  void StopFollowingDownloads();
  void ReplaceExistingLocalizationFiles(const TaskPointer& task);
  static void LoadLocalizationFileFromAssetBundle(const std::string& fileName,
                                                  std::function<void()> callback);
  void LoadAudioBanks(const TaskPointer& task);
  static Routine WaitForAudioBanks(TaskPointer task);

  DownloadProgress progress;
  Handle<Label> hintsText;
  int timeToChangeHints = 5;
  int numHints = 1;

  LoadType loadType = LoadType::All;
  std::deque<TaskMethod> TaskQueue;
  /// Null before the screen starts and once the queue has finished, and then nothing advances.
  TaskPointer currentTask;
  RoutineHandle titleDataWait;
  double queueStartTime = 0;
  float elapsedHintTime = 0;
  bool downloadFinished = false;
  float downloadTime = 0;
  bool QuitOnResume = false;
};

}  // namespace tarvo
