// The start-up tasks, in the order they run. Each reports through its record, at once or from a callback.
#include "base/log.h"
#include "base/strings.h"
#include "core/data/constants.h"
#include "engine/localization/localization_source.h"
#include "engine/os/device.h"
#include "engine/text/label.h"
#include "game/app/boot/game_manager.h"
#include "game/app/download/content_download_screen.h"
#include "game/backend/player/play_fab_user_data.h"
#include "game/backend/session/play_fab_manager.h"
#include "game/content/audio/audio_manager.h"
#include "game/content/build/watermark_manager.h"
#include "game/content/download/startup_tasks.h"
#include "game/content/packages/asset_bundle_manager.h"
#include "game/content/quality/quality_manager.h"
#include "game/content/resource_constants.h"
#include "game/shell/guidance/tutorial_state.h"
#include "game/shell/network/time_manager.h"
#include "game/shell/screens/ui_manager.h"
#include "services/launch_settings.h"

namespace tarvo {
namespace {

using namespace tarvocore::Constants;

// True only if the title data holds a list, the build's CL parses as a number and the list
// contains that number. With no list, or a CL that is not a number, the build is not banned.
bool IsBuildBanned() {
  const auto banned =
      PlayFabManager::instance()->GetTitleData<std::set<int>>(PlayFabManager::BannedCLTitleKey);
  const auto changeList = ParseInt(WatermarkManager::instance()->CL());
  return banned && changeList && banned->contains(*changeList);
}

/// Like a missing manager, work that nobody has handed in leaves its task undone, and says so.
void RunHandedIn(const StartupTasks::Work& work, std::string_view name,
                 const std::function<void(bool failed)>& complete) {
  if (!work) throw std::runtime_error(fmt::format("No manager has handed in the start-up task {}", name));
  work(complete);
}

/// A new player starts with only what the tutorial needs. No names stand for all packages.
AssetBundleManager::Names WantedPackages() {
  if (TutorialState::instance()->HasCompletedMainTutorial()) return {};
  // A missing entry also gives no names, so a new player then gets all packages.
  return PlayFabManager::instance()
      ->GetTitleData<AssetBundleManager::Names>(TUTORIAL_ASSET_BUNDLES_TITLE_DATA_NAME)
      .value_or(AssetBundleManager::Names());
}

}  // namespace

void ContentDownloadScreen::LoadTitleData(const TaskPointer& task) {
  const auto session = PlayFabManager::instance();
  // Asked for again only if the last request failed; one still under way is simply awaited.
  if (!session->IsTitleDataLoaded() && session->HasTitleDataFailed()) session->GetTitleData();
  // After a lost connection the wait of the earlier run may still be going. Two waits would both
  // reach FillQueue, and the later one would refill a queue that is already being worked through.
  titleDataWait.Stop();
  titleDataWait = StartRoutine(WaitForTitleData(task));
}

Routine ContentDownloadScreen::WaitForTitleData(TaskPointer task) {
  const auto session = PlayFabManager::instance();
  co_await Until([&] { return session->IsTitleDataLoaded() || session->HasTitleDataFailed(); });
  if (!session->IsTitleDataLoaded()) co_return task->Complete(true);

  const auto quality = GameManager::instance()->DeviceQualityManager;
  // Comes before the chosen quality is read for the audio buses below. If there is none, the
  // reverb flag is false.
  quality->Init(session->GetTitleRawData("QualityConfig"));
  Time::SetTargetFrameRate(QualityManager::GetUIFPS());
  AudioManager::instance()->InitializeBuses(quality->ChosenQuality() &&
                                            quality->ChosenQuality()->DisableReverb);
  FillQueue();
  task->Complete();
}

void ContentDownloadScreen::TerminateBannedBuild(const TaskPointer& task) {
  if (!IsBuildBanned()) return task->Complete();

  // The task never completes. In place of the hints, the screen goes on saying why.
  const char* message = "IDS_TARVO_D01_UI_BANNED_CL_POPUP_MESSAGE";
  hintsText->SetTerm(message);
  // UpdateHint waits for this many seconds, so in practice no hint replaces the message.
  timeToChangeHints = std::numeric_limits<int>::max();
  UIManager::instance()->ShowMessagePopup("IDS_TARVO_D01_UI_BANNED_CL_POPUP_TITLE", message,
                                          "IDS_TARVO_D01_UI_SYSTEMS_BTN_OK", WhileAlive(this, [this] {
                                            Device::OpenUrl(LaunchSettings::Current().UrlOf(GAME_PAGE_URL));
                                            // Acted on by OnAppPause when the player comes back
                                            // from the opened page.
                                            QuitOnResume = true;
                                          }));
}

void ContentDownloadScreen::InitializeCharacters(const TaskPointer& task) {
  progress.RestartLocalProgressBar(1);
  // An empty list of characters counts as a failure, so the task is run again.
  PlayFabUserData::instance()->LoadPlayerCharacters(
      [task] { task->Complete(PlayFabUserData::instance()->Characters.empty()); });
}

void ContentDownloadScreen::InitializeUserData(const TaskPointer& task) {
  progress.RestartLocalProgressBar(1);
  PlayFabUserData::instance()->UpdatePlayerInfo([task] { task->Complete(); },
                                                [task] { task->Complete(true); });
}

// Has no failure to report: without an answer the task stays open until a lost connection marks it
// as failed.
void ContentDownloadScreen::GetServerTime(const TaskPointer& task) {
  progress.RestartLocalProgressBar(1);
  TimeManager::instance()->CalculateClientTimeOffset([task] { task->Complete(); });
}

// Stands before DownloadBundles in the queue, because WantedPackages asks TutorialState whether
// the main tutorial is done.
void ContentDownloadScreen::InitializeTutorial(const TaskPointer& task) {
  TutorialState::instance()->Initialize();
  task->Complete();
}

void ContentDownloadScreen::InitializeStore(const TaskPointer& task) {
  progress.RestartLocalProgressBar(1);
  RunHandedIn(StartupTasks::Current().InitializeStore, "InitializeStore",
              [task](bool failed) { task->Complete(failed); });
}

void ContentDownloadScreen::InitializeSocial(const TaskPointer& task) {
  RunHandedIn(StartupTasks::Current().InitializeSocial, "InitializeSocial",
              [task](bool failed) { task->Complete(failed); });
}

void ContentDownloadScreen::InitializeNewsFeed(const TaskPointer& task) {
  RunHandedIn(StartupTasks::Current().InitializeNewsFeed, "InitializeNewsFeed",
              [task](bool failed) { task->Complete(failed); });
}

void ContentDownloadScreen::DownloadBundles(const TaskPointer& task) {
  StopFollowingDownloads();  // A run that the lost connection ended may not have reported yet.
  AssetBundleManager::OnDownloadFinished().Subscribe(this,
                                                     &ContentDownloadScreen::UpdateBundleDownloadProgress);
  AssetBundleManager::OnDownloadProgress().Subscribe(
      this, &ContentDownloadScreen::UpdatePartialBundleDownloadProgress);

  // The start is taken anew on each run, so downloadTime covers the run that succeeded and not the
  // failed ones before it.
  const auto onResult = [this, task, start = Time::RealElapsed()](const std::optional<std::string>& error) {
    StopFollowingDownloads();
    task->Complete(error.has_value());
    if (error) return Log::Warning("Tarvo.ContentDownloadScreen.DownloadBundles. {}", *error);
    downloadFinished = true;
    downloadTime = static_cast<float>(Time::RealElapsed() - start);
  };
  const auto onCount = [this](int count, std::int64_t bytes) {
    progress.RestartLocalProgressBar(count, bytes);
  };
  // Both callbacks use the screen's members, hence WhileAlive. The callbacks that capture only the
  // task do without it, since they share ownership of the record.
  AssetBundleManager::LoadOrDownloadAllAssetBundlesAsync(WantedPackages(), WhileAlive(this, onResult),
                                                         WhileAlive(this, onCount));
}

void ContentDownloadScreen::UpdateBundleDownloadProgress(const std::string&, std::int64_t totalBytes) {
  progress.UpdateLocalProgressBar(true, totalBytes);
}

void ContentDownloadScreen::UpdatePartialBundleDownloadProgress(const std::string&, float fraction,
                                                                std::int64_t totalBytes) {
  // Worked out as a double, because a float holds every whole number exactly only up to
  // 16,777,216, and a byte count can be larger. Half of 30,000,001 bytes gives 15,000,000, with
  // the rest cut off.
  progress.UpdateLocalProgressBarData(static_cast<std::int64_t>(static_cast<double>(totalBytes) * fraction));
}

void ContentDownloadScreen::StopFollowingDownloads() {
  AssetBundleManager::OnDownloadFinished().Unsubscribe(this);
  AssetBundleManager::OnDownloadProgress().Unsubscribe(this);
}

void ContentDownloadScreen::ReplaceExistingLocalizationFiles(const TaskPointer& task) {
  // The count is complete before the first request, so an answer that comes at once cannot end the
  // task early. With three files it goes 3, 2, 1, 0, and the last answer completes the task, in
  // whatever order they arrive. The list must not be empty, as only an answer completes the task.
  const auto unanswered = std::make_shared<std::size_t>(GameManager::LOCALIZATION_SOURCES.size());
  for (const char* fileName : GameManager::LOCALIZATION_SOURCES) {
    LoadLocalizationFileFromAssetBundle(fileName, [task, unanswered] {
      if (--*unanswered == 0) task->Complete();
    });
  }
}

void ContentDownloadScreen::LoadLocalizationFileFromAssetBundle(const std::string& fileName,
                                                                std::function<void()> callback) {
  AssetBundleManager::AddBundleToKeepLoaded(ResourceConstants::LOCALIZATION_ASSET_BUNDLE);
  AssetBundleManager::LoadAssetFromBundleAsync<LocalizationSource>(
      ResourceConstants::LOCALIZATION_ASSET_BUNDLE, fileName,
      [callback](std::shared_ptr<LocalizationSource> source) {
        // A file that could not be loaded leaves the texts as they were. The callback runs all the
        // same, or the count of unanswered files would not reach zero.
        if (source) GameManager::instance()->LoadLocalizationFile(std::move(source));
        callback();
      });
}

// Starts the loading and leaves the waiting to the routine. That waits until no bank is loading at
// all, including any started elsewhere, and it reports no failure for a bank that did not load.
void ContentDownloadScreen::LoadAudioBanks(const TaskPointer& task) {
  AudioManager::instance()->LoadBank(AudioManager::UI_BANK, AudioManager::DEFAULT_BANKS_BUNDLE);
  AudioManager::instance()->LoadBanksInBundle(ResourceConstants::MENU_MUSIC_ASSET_BUNDLE);
  StartRoutine(WaitForAudioBanks(task));
}

// Takes the task by value, because the routine runs on after LoadAudioBanks has returned and needs
// its own share of the record.
Routine ContentDownloadScreen::WaitForAudioBanks(TaskPointer task) {
  co_await While([] { return AudioManager::instance()->AnyBanksLoading(); });
  task->Complete();
}

}  // namespace tarvo
