#pragma once

#include "game/shell/guidance/tutorial_state.h"
#include "game/tutorial/mobile_tutorial_manager.h"

namespace tarvo {

/// The tutorial engine in the boot scene, whose operations it offers as its own, and the `TutorialState` that
/// the rest of the game asks. The steps run as its routines.
class TutorialManager : public TutorialState, public MobileTutorialManager {
 public:
  TutorialManager() : MobileTutorialManager(static_cast<Component&>(*this)) {}

  /// Empty when no scene holds one.
  static Handle<TutorialManager> instance() { return TutorialState::instance().As<TutorialManager>(); }

  void Initialize() override;

  using MobileTutorialManager::StartTutorial;
  bool StartTutorial(bool showPreloadSteps) override {
    return MobileTutorialManager::StartTutorial(showPreloadSteps);
  }
  bool StartOnDemandTutorial(ScreenNames screen) override {
    return MobileTutorialManager::StartOnDemandTutorial(screen);
  }
  void RestartSequence() override { MobileTutorialManager::RestartSequence(); }
  void SkipCurrentSequence() override { MobileTutorialManager::SkipCurrentSequence(); }
  void StopTutorial() override { MobileTutorialManager::StopTutorial(); }
  void ScreenLeft(ScreenNames screen) override { MobileTutorialManager::ScreenLeft(screen); }
  void ScreenShown(ScreenNames screen) override { MobileTutorialManager::ScreenShown(screen); }
  void PopulateVisualDialogues() override;

  bool HasCompletedMainTutorial() const override { return MobileTutorialManager::HasCompletedMainTutorial(); }
  bool HasCompletedOnDemandTutorial() const override {
    return MobileTutorialManager::HasCompletedOnDemandTutorial();
  }
  bool IsRunningTutorial() const override { return MobileTutorialManager::IsRunningTutorial(); }
  int CurrentMainTutorialSequence() const override;
  bool IsLastSequenceOfBattle() const override { return MobileTutorialManager::IsLastSequenceOfBattle(); }
};

}  // namespace tarvo
