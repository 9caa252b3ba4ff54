#pragma once

// The records of the world tour, the single-player mode. The server hands out tours; the game shows them.

#include "base/date_time.h"
#include "core/combat/player_loadout.h"
#include "core/progression/reward.h"

namespace tarvocore {

class ProgressionDataManager;

/// Also the index of the chest that presents the bundle.
enum class WorldTourRewardType { Tour, Milestone, Event };

enum class WorldTourRefreshType { Replace, Unlock };

struct WorldTourReward {
  WorldTourRewardType Type = WorldTourRewardType::Tour;
  std::vector<Reward> Rewards;

  void Describe(tarvo::Fields& fields);
};

/// One computer opponent.
struct TourStage {
  std::string CharacterID;
  std::string SupportID1;
  std::string SupportID2;
  std::string SkillID1;
  std::string SkillID2;
  std::string ArenaID;
  int AiDifficulty = 0;
  int CharLevel = 0;
  int Support1Level = 0;
  int Support2Level = 0;
  /// Offsets from `CharLevel`.
  int Skill1Level = 0;
  int Skill2Level = 0;
  float CounterMod = 0;
  float HealthMod = 0;

  /// Built on the first call, and kept: later calls answer the same opponent.
  PlayerLoadout GetEnemyLoadout(const ProgressionDataManager& levels,
                                const CharacterDatabase& database) const;

  void Describe(tarvo::Fields& fields);

  /// Not stored.
  mutable std::optional<PlayerLoadout> enemyLoadout;
};

/// A run of stages. The game tells tours apart by identity, so they are held by `shared_ptr`.
struct Tour {
  std::string Id;
  int CP = 0;
  std::vector<TourStage> Stages;
  int RewardTier = 0;
  std::optional<WorldTourReward> Rewards;
  tarvo::DateTime StartTime;
  tarvo::DateTime EndTime;
  /// The difficulty index.
  int Color = 0;
  int CompletedStages = 0;

  bool TimeLimited() const { return StartTime != tarvo::DateTime() && EndTime != tarvo::DateTime(); }
  /// The stage to fight next, the last of a finished tour, or null when there are none.
  const TourStage* GetCurrentStage() const;

  void Describe(tarvo::Fields& fields);
};

struct TourInfo {
  int CompletedStages = 0;
  bool Completed = false;
  std::shared_ptr<tarvocore::Tour> Tour;

  void Describe(tarvo::Fields& fields);
};

/// A player's state in the current event.
struct WorldTourEventInfo {
  std::string EventId;
  std::optional<std::vector<TourInfo>> TourInfoList;
  std::optional<TourInfo> TimeLimitedTour;
  int CP = 0;
  /// Just granted, and yet to be shown.
  std::optional<WorldTourReward> UnclaimedRewards;
  tarvo::DateTime NextRefreshDateTime;
  bool FreeSkipUsed = false;
  bool MoreRewards = false;

  void Describe(tarvo::Fields& fields);
};

/// An entry of the title data "WorldTourEvents2".
struct WorldTourEvent {
  std::string Id;
  int MilestoneRewardCP = 0;
  /// The chest of each milestone.
  std::vector<std::string> Rewards;
  /// These two are set by the game.
  bool Claimed = false;
  tarvo::DateTime EndTime;

  int RewardCP() const { return MilestoneRewardCP * static_cast<int>(Rewards.size()); }

  void Describe(tarvo::Fields& fields);
};

struct WorldTourGlobalData {
  /// Prices in hard currency.
  int TourSkipCost = 0;
  int TourUnlockCost = 0;
  /// The hour, in UTC, at which the tours are refreshed.
  int RefreshHour = 0;
  int NumActiveTours = 0;

  int CostOf(WorldTourRefreshType type, bool freeSkipUsed) const;

  void Describe(tarvo::Fields& fields);
};

}  // namespace tarvocore
