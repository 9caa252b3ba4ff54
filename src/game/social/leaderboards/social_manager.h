#pragma once

#include <memory>

#include "game/shell/singleton.h"
#include "game/social/leaderboards/social_platform.h"

namespace tarvo {

/// Keeps the leaderboards of the player's games account up with the player's records. It lives in the boot
/// scene, and is initialized among the start-up tasks.
class SocialManager : public Singleton<SocialManager> {
 public:
  /// Takes the player's present records as reported. Nothing is reported before this.
  void Initialize();
  /// Reports each record that has risen.
  void UpdateLeaderboards();
  void ReportProgress(std::int64_t score, Leaderboards board);
  /// The games account here has no view of its own, so its boards are shown as the game's leaderboard.
  void ShowLeaderboardUI();

 private:
  /// Hands in its start-up task, and follows the records that a match stores.
  void OnCreate() override;

  std::unique_ptr<SocialPlatform> platform;
  int MaxWins = 0;
  int MaxDamage = 0;
  int MaxPoints = 0;
};

}  // namespace tarvo
