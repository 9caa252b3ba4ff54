#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "game/shell/singleton.h"

namespace tarvo {

class TutorialIdentifier;

/// What the rest of the game asks of the tutorial, and the registry through which its steps find their
/// targets.
class TutorialManager : public Singleton<TutorialManager> {
 public:
  bool IsRunningTutorial() const { return currentMainStepId || currentOnDemandStepId; }
  bool HasCompletedMainTutorial() const { return completedMainSequences >= totalMainTutorialSequences; }
  bool HasCompletedOnDemandTutorial() const {
    return completedOnDemandSequences >= totalOnDemandTutorialSequences;
  }
  /// While it is false and a tutorial runs, the back key does nothing.
  bool ShouldAllowBackButtonFunctionality() const { return allowsBackButton; }

  /// A key belongs to the tag that registered last.
  void RegisterIdentifier(TutorialIdentifier& identifier);
  void UnregisterIdentifier(TutorialIdentifier& identifier);
  TutorialIdentifier* GetIdentifier(const std::string& key) const;

  bool TutorialInitialized = false;

 protected:
  std::optional<int> currentMainStepId;
  std::optional<int> currentOnDemandStepId;
  int totalMainTutorialSequences = -1;  // Until the steps are loaded, like the next.
  int totalOnDemandTutorialSequences = -1;
  int completedMainSequences = 0;
  int completedOnDemandSequences = 0;
  bool allowsBackButton = true;

 private:
  std::map<std::string, Handle<TutorialIdentifier>> objectIdentifiers;
};

}  // namespace tarvo
