#pragma once

#include "base/fields.h"
#include "game/tutorial/tutorial_action.h"

namespace tarvo {

enum class TutorialTypes { MainTutorial, OnDemandTutorial };

/// One step of the title data's tutorial script, and the action that carries it out.
class Tutorial {
 public:
  std::string Id;
  int TutorialSequence = 0;
  int TutorialStep = 0;
  /// The action's argument. The script may write a record in place instead of as text.
  std::string Value;
  /// Empty at the end of a chain.
  std::string NextStepId;
  TutorialTypes TutorialType = TutorialTypes::MainTutorial;
  std::vector<int> TutorialSequenceRequired;
  int IsPreLoadStep = 0;
  /// "true" or "false" overrides whether finishing this step saves its sequence.
  std::string IsFinalStep;

  TutorialActions ActionEnum() const { return Action; }
  void SetAction(TutorialActions code);
  bool IsStepForPreload() const { return IsPreLoadStep > 0; }
  bool IsMainTutorial() const { return TutorialType == TutorialTypes::MainTutorial; }

  /// Without an action, for a code that has none, the step does nothing and never completes.
  Routine ExecuteAction(TutorialAction::Callback onStepCompleted);
  void StopAction();

 private:
  friend struct FieldTraits<Tutorial>;

  void CreateAction();

  TutorialActions Action = TutorialActions::ScreenTransition;
  std::unique_ptr<TutorialAction> action;
};

template <>
struct FieldTraits<Tutorial> {
  static void Read(Tutorial& step, const Json& json, ReadContext& context);
};

}  // namespace tarvo
