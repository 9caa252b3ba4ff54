#pragma once

#include <memory>

#include "core/data/battle_data.h"
#include "core/data/game_mode.h"
#include "core/data/touch_input_constants.h"

namespace tarvocore {
class ProgressionDataManager;
}

namespace tarvo {

/// The tables that the game plays by, as the last load of the title data built them, and the mode of the
/// match at hand. Replaced tables live on until the engine ends, so pointers into them stay good. One set for
/// each engine, on the main thread.
class GameData {
 public:
  static bool IsLoaded();
  /// Null until title data is loaded.
  static std::shared_ptr<const tarvocore::BattleData> SharedBattle();
  /// These four throw `std::logic_error` until title data is loaded.
  static const tarvocore::BattleData& Battle();
  static const tarvocore::CharacterDatabase& CharacterDB() { return Battle().CharacterDB; }
  static const tarvocore::GameplayConstants& Gameplay() { return Battle().Gameplay; }
  static const tarvocore::RankLadder& Ranks() { return Battle().Ranks; }
  static void SetBattle(std::shared_ptr<const tarvocore::BattleData> data);

  /// The level tables; empty until title data is loaded.
  static tarvocore::ProgressionDataManager& Levels();
  /// Fitted to this screen; the defaults until title data is loaded.
  static tarvocore::TouchInputConstants& TouchInput();
  static tarvocore::GameModeManager& Mode();
};

}  // namespace tarvo
