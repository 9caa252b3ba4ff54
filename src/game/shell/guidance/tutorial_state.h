#pragma once

#include <map>
#include <string>

#include "engine/scene/event.h"
#include "game/shell/screens/screen_names.h"
#include "game/shell/singleton.h"

namespace tarvo {

class TutorialIdentifier;

/// What the rest of the game asks of the tutorial and tells it: whether the main tutorial or a lesson runs,
/// what its steps leave for the screens, and the nodes that the steps find by key. The tutorial's manager, in
/// the boot scene, is the one that fills it in; the engine of steps stays with the tutorial. Main thread
/// only.
class TutorialState : public Singleton<TutorialState> {
 public:
  /// A sequence is running, and the main tutorial is not complete. False where there is no manager.
  static bool IsInMainTutorial() {
    return instance() && instance()->IsRunningTutorial() && !instance()->HasCompletedMainTutorial();
  }

  // Starting and stopping, as the tutorial's manager does it. The starts tell whether a step was run.

  /// Needs the title data and the player's data.
  virtual void Initialize() = 0;
  /// At the sequence after the one saved last.
  virtual bool StartTutorial(bool showPreloadSteps) = 0;
  virtual bool StartOnDemandTutorial(ScreenNames screen) = 0;
  /// These two concern the main tutorial. A restart leaves the preload steps out.
  virtual void RestartSequence() = 0;
  virtual void SkipCurrentSequence() = 0;
  virtual void StopTutorial() = 0;
  /// A screen that has gone takes its tips with it: they start again when it is next shown.
  virtual void ScreenLeft(ScreenNames screen) = 0;
  /// So does one that a screen which takes input covers, unless that is one of the tutorial's own.
  virtual void ScreenShown(ScreenNames screen) = 0;
  /// The picture dialogs read their steps from the title data again.
  virtual void PopulateVisualDialogues() = 0;

  // Progress. Before the steps are loaded no tutorial is complete.

  virtual bool HasCompletedMainTutorial() const = 0;
  virtual bool HasCompletedOnDemandTutorial() const = 0;
  virtual bool IsRunningTutorial() const = 0;
  /// The sequence of the main tutorial's current step; -1 when there is none.
  virtual int CurrentMainTutorialSequence() const = 0;
  virtual bool IsLastSequenceOfBattle() const = 0;

  bool TutorialInitialized = false;

  // What the game tells the steps that wait for it

  void GemDropped() const { OnGemDropped(); }
  void AttackPerformed() const { OnAttackPerformed(); }
  void ShopConfirmationReady() const { OnShopConfirmationReady(); }
  void GoToNextBattle() const { NextBattleAction(); }

  Event<> OnGemDropped;
  Event<> OnAttackPerformed;
  Event<> OnShopConfirmationReady;
  Event<> NextBattleAction;

  // What the steps tell the game

  /// While it is false and a tutorial runs, the back key does nothing.
  bool ShouldAllowBackButtonFunctionality = true;
  bool ShouldPlayTutorialBattleAnimation = false;
  bool ShouldPlayIntroAnimation = true;

  /// Both count only while a step is current. An id is handed out once; empty means none.
  void SetNextFortuneWheel(std::string id);
  std::string GetNextFortuneWheel();

  // The nodes that steps find by key. A key belongs to the tag that registered last.

  void RegisterIdentifier(TutorialIdentifier& identifier);
  void UnregisterIdentifier(TutorialIdentifier& identifier);
  TutorialIdentifier* GetIdentifier(const std::string& key) const;

 protected:
  /// What the steps told the game goes back to how a run starts.
  void ResetStepFlags();

 private:
  std::map<std::string, Handle<TutorialIdentifier>> objectIdentifiers;
  std::string nextFortuneWheel;
};

}  // namespace tarvo
