/*
 * Answers which tutorial sequences are finished from two lists, main and on demand, that one check
 * searches together. Both setters ask that check before they append, so a sequence stays in
 * whichever list recorded it first.
 */
#include "game/backend/player/completed_tutorial.h"

#include <algorithm>

#include "base/fields.h"

namespace tarvo {

int CompletedTutorial::GetLatestMainTutorialCompleted() const {
  return MainTutorialCompleted.empty() ? NO_SEQUENCE : MainTutorialCompleted.back();
}

bool CompletedTutorial::HasCompletedStep(int sequenceIndex) const {
  // -1 passes without a search, so the setters, which add only what is not completed, never store
  // it.
  return sequenceIndex == NO_SEQUENCE || std::ranges::count(MainTutorialCompleted, sequenceIndex) > 0 ||
         std::ranges::count(OnDemandTutorialCompleted, sequenceIndex) > 0;
}

void CompletedTutorial::SetMainTutorialCompleted(int sequenceIndex) {
  // If 3 is already in the on-demand list, it is not added here, and the latest main sequence
  // stays what it was.
  if (!HasCompletedStep(sequenceIndex)) MainTutorialCompleted.push_back(sequenceIndex);
}

void CompletedTutorial::SetOnDemandTutorialCompleted(int sequenceIndex) {
  if (!HasCompletedStep(sequenceIndex)) OnDemandTutorialCompleted.push_back(sequenceIndex);
}

void CompletedTutorial::Describe(Fields& fields) {
  fields.Optional("OnDemandTutorialCompleted", OnDemandTutorialCompleted);
  fields.Optional("MainTutorialCompleted", MainTutorialCompleted);
}

}  // namespace tarvo
