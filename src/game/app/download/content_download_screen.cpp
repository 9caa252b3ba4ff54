/*
 * Runs a queue of asynchronous start-up tasks from the frame update. Do starts a task, the task
 * marks its shared record as completed or failed when its answer arrives, and OnUpdate reads that
 * record to advance, repeat or ask the player. The first task is not in the queue but fills it.
 * PauseTaskQueue holds back only the next step, not work already under way; popups and a lost
 * connection set it. Once the queue is empty, DownloadComplete hands over.
 */
#include "game/app/download/content_download_screen.h"

#include "base/random_source.h"
#include "base/strings.h"
#include "engine/text/label.h"
#include "game/app/boot/game_manager.h"
#include "game/backend/analytics/tarvo_event.h"
#include "game/backend/game_data.h"
#include "game/content/packages/asset_bundle_manager.h"
#include "game/shell/network/connectivity_manager.h"
#include "game/shell/screens/ui_manager.h"

namespace tarvo {
namespace {

const RegisterComponent<ContentDownloadScreen> REGISTRATION("ContentDownloadScreen");

constexpr float DOWNLOAD_COMPLETE_WAIT_SEC = 0.5f;
constexpr std::string_view HINT_LOCALIZATION_PREFIX = "IDS_TARVO_D01_UI_SYSTEMS_HINT_";
constexpr int MAX_RETRIES = 5;

}  // namespace

void ContentDownloadScreen::QueuedTask::Complete(bool hasError) {
  IsCompleted = true;
  HasError = hasError;
}

void ContentDownloadScreen::Describe(Fields& fields) {
  TarvoScreen::Describe(fields);
  progress.Describe(fields);
  fields.Required("hintsText", hintsText);
  fields.Required("timeToChangeHints", timeToChangeHints);
  fields.Required("numHints", numHints);
}

Routine ContentDownloadScreen::Init(ScreenOptions options) {
  progress.HideBars();
  // The option may be the enum or its number, so 1 means OnlyAssetBundles; without an option it is
  // All.
  const int* number = options.Find<int>(0);
  loadType = number ? static_cast<LoadType>(*number) : options.GetOr(0, LoadType::All);

  AssetBundleManager::SetAllowDownloadOnCarrierData(false);
  AssetBundleManager::OnDownloadQueuePaused().Subscribe(this, [this](int) { OnDownloadingPaused(); });
  const auto connectivity = ConnectivityManager::instance();
  connectivity->CallbackOnConnectionLost.Subscribe(this, &ContentDownloadScreen::OnConnectionLost);
  connectivity->CallbackOnConnection.Subscribe(this, &ContentDownloadScreen::OnConnectionRegained);
  co_await NextFrame();
}

void ContentDownloadScreen::OnStart() {
  // Starts full, so the first update shows a hint at once instead of after timeToChangeHints
  // seconds.
  elapsedHintTime = static_cast<float>(timeToChangeHints);
  // This task fills the queue before it completes, so the queue is never found empty too early.
  currentTask = std::make_shared<QueuedTask>(QueuedTask{&ContentDownloadScreen::LoadTitleData});
  Do(currentTask);
  TarvoScreen::OnStart();
}

void ContentDownloadScreen::Unload() {
  AssetBundleManager::OnDownloadQueuePaused().Unsubscribe(this);
  if (const auto connectivity = ConnectivityManager::instance()) {
    connectivity->CallbackOnConnectionLost.Unsubscribe(this);
    connectivity->CallbackOnConnection.Unsubscribe(this);
  }
  TarvoScreen::Unload();
}

// QuitOnResume is set when a banned build sends the player to the game's page; coming back then
// ends the game.
void ContentDownloadScreen::OnAppPause(bool paused) {
  if (!paused && QuitOnResume) Engine::Quit();
}

void ContentDownloadScreen::OnUpdate() {
  UpdateHint();
  if (PauseTaskQueue || !currentTask || !currentTask->IsCompleted) return;
  if (!currentTask->HasError) return RunNextTask();
  // The count includes the run that has just failed. It is 1 after the first run, and the task is
  // repeated while it is at most 5; the sixth failure makes it 6 and asks the player.
  currentTask->attempts <= MAX_RETRIES ? Do(currentTask) : AskToRetry();
}

void ContentDownloadScreen::UpdateHint() {
  if (elapsedHintTime < static_cast<float>(timeToChangeHints)) {
    elapsedHintTime += Time::DeltaTime();
    return;
  }
  elapsedHintTime = 0;
  // The number is padded to three digits: 7 gives a term that ends in HINT_007.
  hintsText->SetTerm(
      fmt::format("{}{:03}", HINT_LOCALIZATION_PREFIX, Engine::Random().Range(1, numHints + 1)));
}

void ContentDownloadScreen::FillQueue() {
  using Screen = ContentDownloadScreen;
  TaskQueue.clear();
  if (loadType == LoadType::All) {
    TaskQueue = {&Screen::TerminateBannedBuild, &Screen::InitializeCharacters,
                 &Screen::InitializeUserData,   &Screen::GetServerTime,
                 &Screen::InitializeTutorial,   &Screen::InitializeStore,
                 &Screen::InitializeSocial,     &Screen::InitializeNewsFeed,
                 &Screen::DownloadBundles,      &Screen::ReplaceExistingLocalizationFiles,
                 &Screen::LoadAudioBanks};
  } else if (loadType == LoadType::OnlyAssetBundles) {
    TaskQueue = {&Screen::DownloadBundles};
  }
  // Raw assets need neither the packages nor the texts in them. With OnlyAssetBundles this leaves
  // the queue empty, and RunNextTask then goes straight to DownloadComplete.
  if (AssetBundleManager::UseRawAssets()) {
    std::erase(TaskQueue, &Screen::DownloadBundles);
    std::erase(TaskQueue, &Screen::ReplaceExistingLocalizationFiles);
  }
  progress.RestartGlobalProgressBar(static_cast<int>(TaskQueue.size()));
  queueStartTime = Time::RealElapsed();
}

// The result is cleared before the call, because a task may complete inside it, and clearing
// afterwards would wipe out that answer.
void ContentDownloadScreen::Do(const TaskPointer& task) {
  ++task->attempts;
  task->HasError = false;
  task->IsCompleted = false;
  (this->*task->Task)(task);
}

void ContentDownloadScreen::RunNextTask() {
  progress.UpdateGlobalProgressBar();
  if (TaskQueue.empty()) {
    currentTask = nullptr;
    TarvoEvent::instance()->LogAssetBundlesDownloaded(
        static_cast<float>(Time::RealElapsed() - queueStartTime));
    return DownloadComplete();
  }
  currentTask = std::make_shared<QueuedTask>(QueuedTask{TaskQueue.front()});
  TaskQueue.pop_front();
  Do(currentTask);
}

void ContentDownloadScreen::DownloadComplete() {
  // The whole start-up queue leads home, which can be made ready while the last bar stays in view.
  if (loadType == LoadType::All) GameManager::instance()->PrepareHome();
  // Subscribers are looked for only when the wait is over, so one added during it still counts.
  CallAfter(DOWNLOAD_COMPLETE_WAIT_SEC,
            [this] { onComplete.HasSubscribers() ? onComplete() : GameManager::instance()->GoToHome(); });
}

void ContentDownloadScreen::AskToRetry() {
  const auto ui = UIManager::instance();
  if (ui->IsShowing(ScreenNames::PopupGenericMessage)) return;  // This one would be dropped: ask again later.
  PauseTaskQueue = true;
  ui->ShowMessagePopup(
      "IDS_TARVO_D01_CONTENTDOWNLOAD_POPUP_ERROR_TITLE", "IDS_TARVO_D01_CONTENTDOWNLOAD_POPUP_ERROR_MESSAGE",
      "IDS_TARVO_D01_CONTENTDOWNLOAD_POPUP_ERROR_BUTTON", WhileAlive(this, [this, task = currentTask] {
        // The task stays marked as failed, so once the pause is lifted OnUpdate runs it again, and
        // the 0 gives it a full six runs.
        task->attempts = 0;
        PauseTaskQueue = false;
      }));
}

void ContentDownloadScreen::OnDownloadingPaused() {
  const auto allow = [this] {
    AssetBundleManager::SetAllowDownloadOnCarrierData(true);
    PauseTaskQueue = false;
  };
  const auto minimum = static_cast<float>(GameData::Gameplay().MinMegabytesToPromptForCarrierData);
  // The size of the whole download decides whether to ask, while the message names what remains.
  // With a minimum of 50, a total of 20 megabytes goes on without a question.
  if (DownloadProgress::ToMegabytes(progress.TotalDownloadBytes()) < minimum) return allow();

  PauseTaskQueue = true;
  const std::string message =
      ReplaceAll(UIManager::TranslateTerm("IDS_TARVO_D01_CONTENTDOWNLOAD_POPUP_NETTYPE_MESSAGE"), "{0}",
                 DownloadProgress::ByteToString(progress.GetRemainingDownloadBytes()));
  StartRoutine(
      UIManager::RunGenericPopup({.Title = "IDS_TARVO_D01_CONTENTDOWNLOAD_POPUP_NETTYPE_TITLE",
                                  .Message = message,
                                  .Accept = ButtonAction{"IDS_TARVO_D01_CONTENTDOWNLOAD_POPUP_NETTYPE_ACCEPT",
                                                         WhileAlive(this, allow)}}));
}

void ContentDownloadScreen::OnConnectionLost() {
  PauseTaskQueue = true;
  // The running task may get no answer any more, so it is marked as failed; the pause keeps
  // OnUpdate from repeating it until the connection is back.
  if (currentTask) currentTask->Complete(true);
}

void ContentDownloadScreen::OnConnectionRegained() {
  PauseTaskQueue = false;
}

}  // namespace tarvo
