#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "base/json.h"
#include "core/data/character_database.h"
#include "core/data/gameplay_constants.h"
#include "core/data/garbage_drop_settings.h"
#include "core/data/pvp_rank.h"
#include "core/data/title_data_error.h"

namespace tarvocore {

/// The value of a title-data key, or nothing when the key is missing.
using TitleDataLookup = std::function<std::optional<tarvo::Json>(const std::string& key)>;

/// The title data that a match is played by: the one record that the game, the server and the tests hand to
/// the rules. It never changes, so any thread may read it; new title data makes a new record. Pointers to its
/// characters, skills and ranks are good for as long as the record lives.
class BattleData {
 public:
  /// Throws TitleDataError, naming the key, for a value that is malformed or that the rules cannot use.
  /// A missing list leaves its table empty; the two tuning records must be there.
  static std::shared_ptr<const BattleData> Load(const TitleDataLookup& lookup);

  explicit BattleData(const TitleDataLookup& lookup);

  const GameplayConstants Gameplay;
  const GarbageDropSettings Garbage;
  const RankLadder Ranks;
  const CharacterDatabase CharacterDB;
};

}  // namespace tarvocore
