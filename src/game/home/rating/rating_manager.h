#pragma once

#include <memory>
#include <string>

#include "game/home/rating/trigger_checker.h"

namespace tarvo {

/// Asks, after a won battle, whether the player enjoys the game, in a chain of flyover banners: a yes leads
/// to a request to rate it, a no to an offer of the support conversation. It asks again only after a delay,
/// and never once the player has rated or answered for good. Owned by the notification manager.
class RatingManager {
 public:
  void Initialize();
  void CheckTriggers();
  void StartRateFlow();

  void ShowEnjoyingGamePrompt();
  void ShowRateGamePrompt();
  void ShowSendFeedbackPrompt();
  void SendToStore();
  void SendToSupport();

  static std::string StoreURL();

 private:
  std::unique_ptr<TriggerChecker> RatingTriggerChecker;
};

}  // namespace tarvo
