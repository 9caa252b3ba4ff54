#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>

#include "core/progression/title_records.h"

namespace tarvo {

enum class Leaderboards { HighestScore, DamagePerChain, Wins };

/// Reports scores to the leaderboards of the player's games account. `SocialManager` owns it.
class SocialPlatform {
 public:
  /// Title data must be loaded.
  SocialPlatform();
  virtual ~SocialPlatform() = default;

  virtual bool Authenticated() const = 0;
  /// Empty when title data names no such board.
  virtual std::string GetKeyForLeaderboard(Leaderboards board) const = 0;
  void ReportScore(std::int64_t score, Leaderboards board) const;

  /// The kind of build, each of which has boards of its own: the last part of the app's package identifier,
  /// such as "retail" or "lkg".
  std::string Stream = "Undefined";
  std::optional<std::map<std::string, tarvocore::LeaderboardKeys>> LeaderboardKeys;
};

class AndroidSocialPlatform final : public SocialPlatform {
 public:
  static constexpr const char* POINTS_LEADERBOARD_KEY = "AndroidRankedPointsLeaderboardKey";
  static constexpr const char* DAMAGE_LEADERBOARD_KEY = "AndroidDamageLeaderboardKey";
  static constexpr const char* WINS_LEADERBOARD_KEY = "AndroidWinsLeaderboardKey";

  bool Authenticated() const override;
  std::string GetKeyForLeaderboard(Leaderboards board) const override;
};

}  // namespace tarvo
