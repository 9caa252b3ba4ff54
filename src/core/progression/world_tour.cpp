/*
 * Turns a stage record into the loadout of a computer opponent, picks the stage to fight next and
 * prices a refresh of the tours. The opponent is worked out once per stage and then kept in the
 * stage itself, so the stage's fields must be final before the first request. The Describe methods
 * pair each stored field with its name; the names are the data format, so renaming one changes
 * what can be read.
 */
#include "core/progression/world_tour.h"

#include <algorithm>

#include "core/progression/progression_data_manager.h"

namespace tarvocore {

PlayerLoadout TourStage::GetEnemyLoadout(const ProgressionDataManager& levels,
                                         const CharacterDatabase& database) const {
  // Once filled, the cache wins over the arguments and over later changes to the stage's fields. A
  // copy of the stage takes the cache along.
  if (enemyLoadout) return *enemyLoadout;
  const auto skillLevel = [&](const std::string& skillId, int offset) {
    const int level = CharLevel + offset;
    // With CharLevel 10 and offset 3 the level is 13, or 12 if the skill stops at 12; offset -11
    // gives 0 instead of -1. An empty slot has no maximum to look up, so its level stays
    // unclamped.
    return skillId.empty() ? level : std::clamp(level, 0, levels.GetMaxSkillLevel(skillId, database));
  };
  PlayerLoadout loadout;
  loadout.MainCharacterID = CharacterID;
  loadout.Level = CharLevel;
  loadout.SupportCharacterIDs = {SupportID1, SupportID2};
  loadout.SupportLevel = {Support1Level, Support2Level};
  loadout.SkillIDs = {SkillID1, SkillID2};
  loadout.SkillLevels = {skillLevel(SkillID1, Skill1Level), skillLevel(SkillID2, Skill2Level)};
  loadout.Difficulty = AiDifficulty;
  loadout.MaxHealthMultiplier = HealthMod;
  loadout.GarbageMultiplier = CounterMod;
  // Returns a copy of the stored loadout, so a caller's changes to it don't reach the cache.
  return *(enemyLoadout = std::move(loadout));
}

const TourStage* Tour::GetCurrentStage() const {
  // Without stages the upper bound below would be -1, under the lower one, which std::clamp does
  // not allow.
  if (Stages.empty()) return nullptr;
  // With three stages, 0 to 2 completed select that index, and 3 completed selects index 2 again.
  return &Stages[std::clamp(CompletedStages, 0, static_cast<int>(Stages.size()) - 1)];
}

// The free skip covers replacing only: an unlock costs its full price whether or not the skip has
// been used.
int WorldTourGlobalData::CostOf(WorldTourRefreshType type, bool freeSkipUsed) const {
  if (type == WorldTourRefreshType::Unlock) return TourUnlockCost;
  return freeSkipUsed ? TourSkipCost : 0;
}

void WorldTourReward::Describe(tarvo::Fields& fields) {
  fields.Optional("Type", Type);
  fields.Optional("Rewards", Rewards);
}

void TourStage::Describe(tarvo::Fields& fields) {
  fields.Optional("CharacterID", CharacterID);
  fields.Optional("SupportID1", SupportID1);
  fields.Optional("SupportID2", SupportID2);
  fields.Optional("SkillID1", SkillID1);
  fields.Optional("SkillID2", SkillID2);
  fields.Optional("ArenaID", ArenaID);
  fields.Optional("AiDifficulty", AiDifficulty);
  fields.Optional("CharLevel", CharLevel);
  fields.Optional("Support1Level", Support1Level);
  fields.Optional("Support2Level", Support2Level);
  fields.Optional("Skill1Level", Skill1Level);
  fields.Optional("Skill2Level", Skill2Level);
  fields.Optional("CounterMod", CounterMod);
  fields.Optional("HealthMod", HealthMod);
}

void Tour::Describe(tarvo::Fields& fields) {
  fields.Optional("Id", Id);
  fields.Optional("CP", CP);
  fields.Optional("Stages", Stages);
  fields.Optional("RewardTier", RewardTier);
  fields.Optional("Rewards", Rewards);
  fields.Optional("StartTime", StartTime);
  fields.Optional("EndTime", EndTime);
  fields.Optional("Color", Color);
  fields.Optional("CompletedStages", CompletedStages);
}

void TourInfo::Describe(tarvo::Fields& fields) {
  fields.Optional("CompletedStages", CompletedStages);
  fields.Optional("Completed", Completed);
  // The one field of this record that must be present.
  fields.Required("Tour", Tour);
}

void WorldTourEventInfo::Describe(tarvo::Fields& fields) {
  fields.Optional("EventId", EventId);
  fields.Optional("TourInfoList", TourInfoList);
  fields.Optional("TimeLimitedTour", TimeLimitedTour);
  fields.Optional("CP", CP);
  fields.Optional("UnclaimedRewards", UnclaimedRewards);
  fields.Optional("NextRefreshDateTime", NextRefreshDateTime);
  fields.Optional("FreeSkipUsed", FreeSkipUsed);
  fields.Optional("MoreRewards", MoreRewards);
}

void WorldTourEvent::Describe(tarvo::Fields& fields) {
  fields.Required("Id", Id);
  fields.Optional("MilestoneRewardCP", MilestoneRewardCP);
  fields.Optional("Rewards", Rewards);
  fields.Optional("Claimed", Claimed);
  fields.Optional("EndTime", EndTime);
}

void WorldTourGlobalData::Describe(tarvo::Fields& fields) {
  fields.Optional("TourSkipCost", TourSkipCost);
  fields.Optional("TourUnlockCost", TourUnlockCost);
  fields.Optional("RefreshHour", RefreshHour);
  fields.Optional("NumActiveTours", NumActiveTours);
}

}  // namespace tarvocore
