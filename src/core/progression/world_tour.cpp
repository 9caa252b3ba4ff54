#include "core/progression/world_tour.h"

#include <algorithm>

#include "core/progression/progression_data_manager.h"

namespace tarvocore {

PlayerLoadout TourStage::GetEnemyLoadout(const ProgressionDataManager& levels,
                                         const CharacterDatabase& database) const {
  const auto skillLevel = [&](const std::string& skillId, int offset) {
    const int level = CharLevel + offset;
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
  return loadout;
}

const TourStage* Tour::GetCurrentStage() const {
  if (Stages.empty()) return nullptr;
  return &Stages[std::clamp(CompletedStages, 0, static_cast<int>(Stages.size()) - 1)];
}

int WorldTourGlobalData::CostOf(WorldTourRefreshType type, bool freeSkipUsed) const {
  if (type == WorldTourRefreshType::Unlock) return TourUnlockCost;
  return freeSkipUsed ? TourSkipCost : 0;
}

}  // namespace tarvocore
