/*
 * Keeps the battle tables of the running engine in a list that only grows: each load appends, and
 * readers get the last entry. The level tables, touch settings and game mode are engine services
 * of their own and do not pass through that list.
 */
#include "game/backend/game_data.h"

#include <stdexcept>
#include <vector>

#include "core/progression/progression_data_manager.h"
#include "engine/scene/engine.h"
#include "game/shell/screens/ui_manager.h"

namespace tarvo {
namespace {

using tarvocore::BattleData;

struct BattleDataHistory {
  std::vector<std::shared_ptr<const BattleData>> OldestFirst;
};

auto& History() {
  return Engine::Service<BattleDataHistory>().OldestFirst;
}

// Runs during static initialisation and only installs the test. The tables are looked up when the
// test is called, which must be after the first load, because `CharacterDB` throws before it.
[[maybe_unused]] const bool NAMES_THE_SKILLS = [] {
  UIManager::IsSkillId = [](const std::string& id) { return GameData::CharacterDB().ContainsAbility(id); };
  return true;
}();

}  // namespace

bool GameData::IsLoaded() {
  return !History().empty();
}

std::shared_ptr<const BattleData> GameData::SharedBattle() {
  return IsLoaded() ? History().back() : nullptr;
}

const BattleData& GameData::Battle() {
  if (!IsLoaded()) throw std::logic_error("The title data is not loaded yet");
  return *History().back();
}

void GameData::SetBattle(std::shared_ptr<const BattleData> data) {
  // A reference taken from `Battle` earlier still shows the older tables; call `Battle` again to
  // see these.
  History().push_back(std::move(data));
}

tarvocore::ProgressionDataManager& GameData::Levels() {
  return Engine::Service<tarvocore::ProgressionDataManager>();
}

tarvocore::TouchInputConstants& GameData::TouchInput() {
  return Engine::Service<tarvocore::TouchInputConstants>();
}

tarvocore::GameModeManager& GameData::Mode() {
  return Engine::Service<tarvocore::GameModeManager>();
}

}  // namespace tarvo
