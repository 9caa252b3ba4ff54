#pragma once

#include <vector>

namespace tarvo {

class Fields;

/// The tutorial sequences that the player has finished, in the order they were recorded.
struct CompletedTutorial {
  /// Counts as completed.
  static constexpr int NO_SEQUENCE = -1;

  std::vector<int> OnDemandTutorialCompleted;
  std::vector<int> MainTutorialCompleted;

  /// The last that was recorded, which need not be the highest.
  int GetLatestMainTutorialCompleted() const;
  bool HasCompletedStep(int sequenceIndex) const;
  /// Neither adds a sequence that either list holds.
  void SetMainTutorialCompleted(int sequenceIndex);
  void SetOnDemandTutorialCompleted(int sequenceIndex);
  void ResetCompletedTutorial() { *this = {}; }

  void Describe(Fields& fields);
};

}  // namespace tarvo
