#pragma once

// Title-data records of timed events, promotions, arenas, update notices and platform leaderboards.

#include "base/date_time.h"

namespace tarvocore {

class PvpRank;
class RankLadder;

enum class GameEventType { SEASON, SHOP, WORLDTOUR, PROMO, SPECIAL };

/// An entry of "EventList".
struct GameEvent {
  std::string Id;
  GameEventType TypeOfEvent = GameEventType::SEASON;
  /// The id of its `WorldTourEvent` or `PromoEvent`.
  std::string Data;
  std::string IntroText;
  tarvo::DateTime StartTime;
  /// The first moment at which it no longer runs.
  tarvo::DateTime EndTime;

  bool ContainsTime(tarvo::DateTime time) const { return StartTime <= time && time < EndTime; }

  void Describe(tarvo::Fields& fields);
};

/// An entry of "PromoEvents": one banner of the home screen.
struct PromoEvent {
  std::string Id;
  /// The page's template in the package "promo_home".
  std::string Prefab;
  std::string IconBundleName;
  std::string IconBundleID;
  /// `Name` and `Label2` are text keys; `Label1` is shown as it is.
  std::string Name;
  std::string Label1;
  std::string Label2;
  std::string Link;

  void Describe(tarvo::Fields& fields);
};

/// An entry of "ArenaData".
struct ArenaData {
  std::string ID;
  std::string Name;
  bool Released = false;

  /// The arena of the first rank; empty without ranks.
  static std::string DefaultArenaId(const RankLadder& ladder);
  static const ArenaData* GetById(const std::vector<ArenaData>& arenas, std::string_view id);
  /// `id` when it is open at `highestRank`, else that rank's arena; the default for an unknown arena or rank.
  static std::string GetClosestValidArena(const std::vector<ArenaData>& arenas, const RankLadder& ladder,
                                          std::string_view id, const PvpRank* highestRank);

  std::string BackgroundSpriteName() const { return ID + "_bg"; }
  /// An arena that no rank names is open at every rank.
  bool IsArenaUnlockedAtRank(const RankLadder& ladder, const PvpRank* rank) const;

  void Describe(tarvo::Fields& fields);
};

/// An entry of "UpdateInfo": a notice that each player sees once, in the order of the ids.
struct UpdateInfo {
  int ID = 0;
  std::string Header;
  std::string Text;

  void Describe(tarvo::Fields& fields);
};

/// A value of "LeaderboardKeys": the games service's ids of one leaderboard, for each build stream.
struct LeaderboardKeys {
  std::string ActiveLeaderboardKey;
  std::string LKGLeaderboardKey;
  std::string ReleaseLeaderboardKey;
  std::string RetailLeaderboardKey;

  /// Empty for an unknown stream.
  std::string GetKeyByStream(std::string_view stream) const;

  void Describe(tarvo::Fields& fields);
};

}  // namespace tarvocore
