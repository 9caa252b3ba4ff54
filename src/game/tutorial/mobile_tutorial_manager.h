#pragma once

#include <set>
#include <string>

#include "engine/scene/behaviour.h"
#include "game/shell/screens/screen_names.h"
#include "game/tutorial/tutorial.h"

namespace tarvo {

/// The sequences that a screen offers when it starts, in order.
struct OnDemandTutorialByScreen {
  ScreenNames ScreenName = ScreenNames::None;
  std::vector<int> Sequences;

  void Describe(Fields& fields);
};

/// The tutorial engine: it runs the steps of the title data one after another and saves each finished
/// sequence. One step of the main tutorial and one of an on-demand tutorial can be current side by side.
/// The game reaches it as `TutorialManager`, and what lies below the tutorial as its `TutorialState`.
class MobileTutorialManager {
 public:
  explicit MobileTutorialManager(Component& routineOwner) : routineOwner(routineOwner) {}

  // Starting and stopping. The starts tell whether a step was run.

  /// At the sequence after the one saved last.
  bool StartTutorial(bool showPreloadSteps);
  bool StartTutorial(int sequenceId, bool showPreloadSteps);
  bool StartOnDemandTutorial(ScreenNames screen);
  /// These two concern the main tutorial. A restart leaves the preload steps out.
  void RestartSequence();
  void SkipCurrentSequence();
  /// Abandons the step, which stays the current one.
  void ResetCurrentSequence(bool isMainTutorial);
  void StopTutorial();
  /// A screen that has gone takes its tips with it: they start again when it is next shown.
  void ScreenLeft(ScreenNames screen);
  /// So does one that a screen which takes input covers, unless that is one of the tutorial's own.
  void ScreenShown(ScreenNames screen);
  /// Forgets all progress. Nothing is called when the save fails.
  void ResetTutorial(std::function<void()> onSaveComplete);

  // Progress. Before the steps are loaded no tutorial is complete.

  bool HasCompletedMainTutorial() const;
  bool HasCompletedOnDemandTutorial() const;
  bool HasCompletedSequence(int sequenceIndex) const;
  bool IsRunningTutorial() const { return main.Step || onDemand.Step; }
  /// Null when there is none.
  const Tutorial* GetCurrentMainTutorialStep() const { return main.Step.get(); }
  const Tutorial* GetCurrentOnDemandTutorialStep() const { return onDemand.Step.get(); }
  bool IsLastSequenceOfBattle() const;
  std::set<int> GetSequences() const;
  /// Those that start a battle.
  const std::vector<int>& BattleSequences() const { return battleSequences; }

 protected:
  void Initialize();

 private:
  using StepPointer = std::shared_ptr<Tutorial>;

  struct Slot {
    StepPointer Step;
    RoutineHandle Action;
    bool IsAbandoned = false;
    /// Changes whenever a run of a step begins, completes or is abandoned, so that a completion that comes
    /// twice or too late is recognised.
    int Run = 0;
  };

  void LoadSteps();
  void LoadOnDemandList();
  void RepairProgress() const;
  std::set<int> SequencesOfType(TutorialTypes type) const;
  StepPointer FindStep(std::string_view id) const;
  std::optional<int> NextSequence(int sequenceIndex) const;

  bool StartSequence(int sequenceIndex, bool showPreloadSteps);
  void RunStep(Slot& slot, StepPointer step);
  Routine Advance(Slot* slot);
  void SaveSequence(const Tutorial& step) const;
  static void Abandon(Slot& slot);
  void CloseOnDemandTutorial();
  /// Keeps count of the objects that the tips have put aside and not yet shown again.
  void NoteTheTipsObjects(const Tutorial& step);
  void PutBackWhatTheTipsHid();

  Component& routineOwner;
  std::vector<StepPointer> TutorialSteps;
  std::vector<std::string> TutorialStepNames;
  std::vector<OnDemandTutorialByScreen> OnDemandTutorialByScreenList;
  int TotalMainTutorialSequences = -1;
  int TotalOnDemandTutorialSequences = -1;
  int LastMainTutorialSequence = -1;
  std::vector<int> battleSequences;

  Slot main;
  Slot onDemand;
  /// The screen whose tips run now.
  ScreenNames onDemandScreen = ScreenNames::None;
  /// The keys of the objects that the running tips have hidden and not yet shown again.
  std::set<std::string> hiddenByTheTips;
};

}  // namespace tarvo
