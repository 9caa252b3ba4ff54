/*
 * Runs tutorial steps taken from title data as chains and records each sequence as it ends. A
 * start picks the first fitting step and hands it to RunStep, whose completion callback starts
 * Advance; that waits for a connection, saves the sequence when due and runs the step named by
 * `NextStepId`. The main and the on-demand tutorial each have a slot with this flow, and the
 * slot's `Run` number tells a current completion from a stale one. Initialize has to come before
 * the starts, since they search the loaded steps.
 */
#include "game/tutorial/mobile_tutorial_manager.h"

#include "base/json.h"
#include "base/strings.h"
#include "core/data/constants.h"
#include "game/backend/analytics/tarvo_event.h"
#include "game/backend/player/play_fab_user_data.h"
#include "game/backend/session/play_fab_manager.h"
#include "game/battle/widgets/status_hud.h"
#include "game/shell/network/connectivity_manager.h"
#include "game/shell/screens/ui_manager.h"
#include "game/shell/utils/console_log.h"
#include "game/tutorial/actions/guidance_actions.h"
#include "game/tutorial/actions/step_values.h"

namespace tarvo {
namespace {

using namespace tarvocore::Constants;
using Level = Utils::LogLevel;

void LogManager(std::string_view message, Level level = Level::Information) {
  ConsoleLog::PrintLine(message, level, "TutorialManager");
}

void LogSequence(std::string_view message, Level level = Level::Information) {
  ConsoleLog::PrintLine(message, level, "TutorialScreen");
}

CompletedTutorial& Progress() {
  return PlayFabUserData::instance()->CompletedTutorial;
}

// An open connectivity popup counts as offline, so Advance also waits until it is no longer
// showing.
bool IsOffline() {
  const auto connectivity = ConnectivityManager::instance();
  return !connectivity->IsConnected() || connectivity->IsShowingPopup();
}

// A filled `IsFinalStep` decides alone, and text that does not parse counts as false. When it is
// empty the chain decides: a step of sequence 2 followed by one of sequence 3, or by none, saves;
// one followed by another step of 2 does not.
bool SavesItsSequence(const Tutorial& step, const Tutorial* next) {
  if (!step.IsFinalStep.empty()) return ParseBool(step.IsFinalStep).value_or(false);
  return !next || next->TutorialSequence != step.TutorialSequence;
}

}  // namespace

void OnDemandTutorialByScreen::Describe(Fields& fields) {
  fields.Required("ScreenName", ScreenName);
  fields.Optional("Sequences", Sequences);
}

// Loading

void MobileTutorialManager::Initialize() {
  // The steps come first because RepairProgress compares the player's record with the totals
  // computed from them.
  LoadSteps();
  LoadOnDemandList();
  if (auto names =
          PlayFabManager::instance()->GetTitleData<std::vector<std::string>>(LOCALYTICS_TUTORIAL_NAMES)) {
    TutorialStepNames = std::move(*names);
  }
  RepairProgress();

  // A bar that is made later reads the tutorial's state by itself.
  if (StatusHud* statusHud = UIManager::instance()->StatusHudInstance()) statusHud->ResetTutorialOverride();
  if (HasCompletedMainTutorial() && HasCompletedOnDemandTutorial()) {
    LogManager("The player has already completed the Tutorial");
  }
}

void MobileTutorialManager::LoadSteps() {
  battleSequences.clear();
  TutorialSteps.clear();
  auto steps = PlayFabManager::instance()->GetTitleData<std::vector<Tutorial>>(TUTORIAL_LIST_TITLE_DATA_NAME);
  if (!steps) return LogManager("No Tutorial Steps Data", Level::Error);

  for (Tutorial& step : *steps) {
    // Each battle sequence enters the list once, in title data order; IsLastSequenceOfBattle
    // relies on that order when it takes the last entry.
    const bool startsBattle = step.ActionEnum() == TutorialActions::GoToBattle;
    if (startsBattle && std::ranges::count(battleSequences, step.TutorialSequence) == 0) {
      battleSequences.push_back(step.TutorialSequence);
    }
    TutorialSteps.push_back(std::make_shared<Tutorial>(std::move(step)));
  }
  const std::set<int> mainSequences = SequencesOfType(TutorialTypes::MainTutorial);
  TotalMainTutorialSequences = static_cast<int>(mainSequences.size());
  // The set is ordered, so its last element is the highest number: main sequences 0, 1 and 4 give
  // a total of 3 and a last sequence of 4.
  LastMainTutorialSequence = mainSequences.empty() ? -1 : *mainSequences.rbegin();
  TotalOnDemandTutorialSequences = static_cast<int>(SequencesOfType(TutorialTypes::OnDemandTutorial).size());
}

void MobileTutorialManager::LoadOnDemandList() {
  const auto list = PlayFabManager::instance()->GetTitleData<std::vector<OnDemandTutorialByScreen>>(
      ON_DEMAND_TUTORIAL_LIST_TITLE_DATA_NAME);
  if (!list) LogManager("No On Demand List Data", Level::Error);
  OnDemandTutorialByScreenList = list.value_or(std::vector<OnDemandTutorialByScreen>());
}

/// Whoever has finished the last main sequence has finished them all.
void MobileTutorialManager::RepairProgress() const {
  std::vector<int>& completed = Progress().MainTutorialCompleted;
  // With main sequences 0 to 3 and a record of 0 and 3, the last one is present and 2 is less than
  // 4, so 1 and 2 are added, the record is sorted and then saved.
  if (std::ranges::count(completed, LastMainTutorialSequence) == 0) return;
  if (std::ssize(completed) >= TotalMainTutorialSequences) return;

  for (const int sequence : SequencesOfType(TutorialTypes::MainTutorial)) {
    if (std::ranges::count(completed, sequence) > 0) continue;
    LogManager(fmt::format("Sequence {} is missing", sequence), Level::Error);
    completed.push_back(sequence);
  }
  std::ranges::sort(completed);
  PlayFabUserData::instance()->SetCompletedTutorial();
}

// Questions

bool MobileTutorialManager::HasCompletedMainTutorial() const {
  // Counts are compared, not members. The total starts at -1, which keeps the answer false until
  // steps have been loaded.
  return TotalMainTutorialSequences >= 0 &&
         std::ssize(Progress().MainTutorialCompleted) == TotalMainTutorialSequences;
}

bool MobileTutorialManager::HasCompletedOnDemandTutorial() const {
  return TotalOnDemandTutorialSequences >= 0 &&
         std::ssize(Progress().OnDemandTutorialCompleted) == TotalOnDemandTutorialSequences;
}

bool MobileTutorialManager::HasCompletedSequence(int sequenceIndex) const {
  return Progress().HasCompletedStep(sequenceIndex);
}

bool MobileTutorialManager::IsLastSequenceOfBattle() const {
  return main.Step && !battleSequences.empty() && main.Step->TutorialSequence == battleSequences.back();
}

std::set<int> MobileTutorialManager::GetSequences() const {
  std::set<int> sequences;
  for (const auto& step : TutorialSteps)
    sequences.insert(step->TutorialSequence);
  return sequences;
}

std::set<int> MobileTutorialManager::SequencesOfType(TutorialTypes type) const {
  std::set<int> sequences;
  for (const auto& step : TutorialSteps) {
    if (step->TutorialType == type) sequences.insert(step->TutorialSequence);
  }
  return sequences;
}

MobileTutorialManager::StepPointer MobileTutorialManager::FindStep(std::string_view id) const {
  const auto found = std::ranges::find(TutorialSteps, id, &Tutorial::Id);
  if (found != TutorialSteps.end()) return *found;
  LogSequence(fmt::format("{} can't be found on the list", id), Level::Error);
  return nullptr;
}

// Follows the chain out of a sequence: the step with the highest `TutorialStep` names the next
// step, whose sequence is the answer. If sequence 2 ends with a step that names one of sequence 5,
// the result is 5. An unknown sequence, an empty `NextStepId` or an id missing from the list gives
// none.
std::optional<int> MobileTutorialManager::NextSequence(int sequenceIndex) const {
  const Tutorial* last = nullptr;
  for (const auto& step : TutorialSteps) {
    if (step->TutorialSequence != sequenceIndex) continue;
    if (!last || step->TutorialStep > last->TutorialStep) last = step.get();
  }
  if (!last || last->NextStepId.empty()) {
    LogSequence("You completed the main tutorial");
    return std::nullopt;
  }
  const StepPointer next = FindStep(last->NextStepId);
  if (!next) return std::nullopt;
  LogSequence("Next Step: " + next->Id);
  return next->TutorialSequence;
}

// Starting

bool MobileTutorialManager::StartTutorial(bool showPreloadSteps) {
  const int latest = Progress().GetLatestMainTutorialCompleted();
  const std::optional<int> next = latest == CompletedTutorial::NO_SEQUENCE ? 0 : NextSequence(latest);
  return next && StartSequence(*next, showPreloadSteps);
}

bool MobileTutorialManager::StartTutorial(int sequenceId, bool showPreloadSteps) {
  return StartSequence(sequenceId, showPreloadSteps);
}

bool MobileTutorialManager::StartOnDemandTutorial(ScreenNames screen) {
  const auto offer =
      std::ranges::find(OnDemandTutorialByScreenList, screen, &OnDemandTutorialByScreen::ScreenName);
  if (offer == OnDemandTutorialByScreenList.end()) return false;
  // Only the first unfinished sequence is tried: if its requirements refuse it, the later ones are
  // not offered.
  for (const int sequence : offer->Sequences) {
    if (HasCompletedSequence(sequence)) continue;
    const bool started = StartSequence(sequence, true);
    // Set after the start, because starting an on-demand sequence first closes the old tips and
    // that resets this field.
    if (started) onDemandScreen = screen;
    return started;
  }
  return false;
}

bool MobileTutorialManager::StartSequence(int sequenceIndex, bool showPreloadSteps) {
  if (sequenceIndex < 0 || HasCompletedSequence(sequenceIndex)) return false;
  // The first match in title data order is taken, whatever its `TutorialStep`, and the
  // requirements checked are those of this step alone.
  const auto first = std::ranges::find_if(TutorialSteps, [&](const StepPointer& step) {
    return step->TutorialSequence == sequenceIndex && (showPreloadSteps || !step->IsStepForPreload());
  });
  if (first == TutorialSteps.end()) return false;
  for (const int required : (*first)->TutorialSequenceRequired) {
    if (!HasCompletedSequence(required)) return false;
  }

  Slot& slot = (*first)->IsMainTutorial() ? main : onDemand;
  // Closing clears the on-demand slot's step, so the Abandon that follows has work to do only for
  // the main slot.
  if (&slot == &onDemand) CloseOnDemandTutorial();
  Abandon(slot);
  RunStep(slot, *first);
  return true;
}

// Running

void MobileTutorialManager::RunStep(Slot& slot, StepPointer step) {
  if (&slot == &onDemand) NoteTheTipsObjects(*step);
  // If `Run` was 4, this run is 5. Its completion raises the number to 6 and starts Advance, so a
  // second completion compares 6 with 5 and is ignored.
  const int run = slot.Run + 1;
  // The slot is filled before the action starts, since the action may complete within the call and
  // Advance reads the step from here.
  slot = {.Step = step, .Action = {}, .Run = run};
  const auto onCompleted = [this, &slot, run] {
    if (slot.Run != run) return;
    ++slot.Run;
    routineOwner.StartRoutine(Advance(&slot));
  };
  const RoutineHandle action =
      routineOwner.StartRoutine(step->ExecuteAction(WhileAlive(&routineOwner, onCompleted)));
  // A step that completed inside that call has already made way for the next.
  if (slot.Run == run) slot.Action = action;
}

Routine MobileTutorialManager::Advance(Slot* slot) {
  // While this waits for the connection, the slot may be abandoned or given another step; both
  // change `Run`, and the routine then ends without touching the slot.
  const int run = slot->Run;
  co_await While([] { return IsOffline(); });
  if (slot->Run != run) co_return;

  const StepPointer step = slot->Step;
  const StepPointer next = step->NextStepId.empty() ? nullptr : FindStep(step->NextStepId);
  if (!next && !step->NextStepId.empty()) co_return;
  if (SavesItsSequence(*step, next.get())) SaveSequence(*step);

  if (next) {
    LogSequence(fmt::format("Previous Step: {} Next Step: {}", step->Id, next->Id));
    RunStep(*slot, next);
  } else {
    slot->Step = nullptr;
    LogSequence("This is the last tutorial step");
    TarvoEvent::instance()->LogTutorialsCompleted();
  }
}

void MobileTutorialManager::SaveSequence(const Tutorial& step) const {
  const int sequence = step.TutorialSequence;
  // The sequence number is the index into the names; one without a name is still saved, only not
  // logged.
  if (sequence >= 0 && sequence < std::ssize(TutorialStepNames)) {
    TarvoEvent::instance()->LogTutorialEvent(TutorialStepNames[sequence], sequence);
  }
  if (step.IsMainTutorial()) {
    PlayFabUserData::instance()->SetMainTutorialCompleted(sequence);
  } else {
    PlayFabUserData::instance()->SetOnDemandTutorialCompleted(sequence);
  }
}

// Stopping

void MobileTutorialManager::Abandon(Slot& slot) {
  // A step already abandoned is not stopped twice. `Run` rises before the stops, so a completion
  // they provoke is ignored. The step itself stays in the slot, where RestartSequence and
  // SkipCurrentSequence read it afterwards.
  if (!slot.Step || std::exchange(slot.IsAbandoned, true)) return;
  ++slot.Run;
  slot.Action.Stop();
  slot.Step->StopAction();
}

void MobileTutorialManager::ResetCurrentSequence(bool isMainTutorial) {
  Abandon(isMainTutorial ? main : onDemand);
}

void MobileTutorialManager::RestartSequence() {
  if (!main.Step) return;
  Abandon(main);
  StartSequence(main.Step->TutorialSequence, false);
}

void MobileTutorialManager::SkipCurrentSequence() {
  if (!main.Step) return;
  // Saved before the next start, because StartSequence refuses a sequence whose requirements are
  // not yet completed.
  SaveSequence(*main.Step);
  Abandon(main);
  if (const auto next = NextSequence(main.Step->TutorialSequence)) StartSequence(*next, true);
}

void MobileTutorialManager::StopTutorial() {
  // This also ends an Advance that is waiting for the connection; Abandon is still needed for the
  // action's own stop and the new `Run` number.
  routineOwner.StopAllRoutines();
  for (Slot* slot : {&main, &onDemand}) {
    Abandon(*slot);
    slot->Step = nullptr;
  }
}

void MobileTutorialManager::ScreenLeft(ScreenNames screen) {
  if (screen == ScreenNames::None || screen != onDemandScreen) return;
  if (onDemand.Step) LogSequence(fmt::format("{} has gone before its tips ended", EnumName(screen)));
  CloseOnDemandTutorial();
}

void MobileTutorialManager::ScreenShown(ScreenNames screen) {
  if (screen == ScreenNames::None || onDemandScreen == ScreenNames::None || screen == onDemandScreen) return;
  // The tips' own popups, the dialogs and the loading screen come and go within them.
  const std::string_view name = EnumName(screen);
  if (name.find("Tutorial") != std::string_view::npos || screen == ScreenNames::VisualDialogPopup ||
      screen == ScreenNames::Loading)
    return;
  ScreenLeft(onDemandScreen);
}

/// Tips are bubbles over their own screen: one that is cut short takes them away, lest they point at
/// whatever comes next. The main tutorial's bubbles are its own to hide.
void MobileTutorialManager::CloseOnDemandTutorial() {
  // Reset even when no step is left, since tips that ran to their end leave the screen noted here.
  onDemandScreen = ScreenNames::None;
  if (!onDemand.Step) return;
  Abandon(onDemand);
  onDemand.Step = nullptr;
  if (!main.Step) UIManager::instance()->HideTooltip("");
  PutBackWhatTheTipsHid();
}

void MobileTutorialManager::NoteTheTipsObjects(const Tutorial& step) {
  const TutorialActions action = step.ActionEnum();
  if (action != TutorialActions::HideObjects && action != TutorialActions::ShowObjects) return;
  // Hiding "a" and "b" and later showing "a" leaves "b" in the set, which is what tips that are
  // cut short have to show again.
  const auto keys = ReadStepValue<std::vector<std::string>>(step.Value, "MobileTutorialManager");
  for (const std::string& key : keys.value_or(std::vector<std::string>())) {
    if (action == TutorialActions::HideObjects) {
      hiddenByTheTips.insert(key);
    } else {
      hiddenByTheTips.erase(key);
    }
  }
}

/// What tips put aside to make room for their bubbles stays on their screen, which outlives them when
/// another screen opens over it: tips that are cut short show it again, as their own later step would have.
void MobileTutorialManager::PutBackWhatTheTipsHid() {
  if (hiddenByTheTips.empty()) return;
  Json keys = Json::Array();
  for (const std::string& key : std::exchange(hiddenByTheTips, {}))
    keys.Push(key);
  // The action has no wait: it is done before it goes out of scope.
  SetObjectVisibilityTutorialAction show(true);
  routineOwner.StartRoutine(show.ExecuteAction(keys.Dump(), [] {}));
}

void MobileTutorialManager::ResetTutorial(std::function<void()> onSaveComplete) {
  Progress().ResetCompletedTutorial();
  PlayFabUserData::instance()->SetCompletedTutorial(std::move(onSaveComplete));
}

}  // namespace tarvo
