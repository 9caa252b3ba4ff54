#pragma once

#include "game/shell/singleton.h"

namespace tarvo {

/// The game's front to customer support, which it signs the player in to after the first log-in of the run.
/// It lives in the boot scene.
class HelpshiftManager : public Singleton<HelpshiftManager> {
 public:
  void InitializeHelpshiftManager();

  int GetNumberOfUnreadMessages() const;
  void ShowConversation() const;
  void ShowFAQs() const;
  void ShowSingleFAQ(std::string_view faqId) const;
  /// Tells support which segments the player is in.
  void updateMetaData() const;

 private:
  void OnCreate() override;
};

}  // namespace tarvo
