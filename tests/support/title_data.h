#pragma once

// The game's own title data and texts, read from their sources.

#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "base/json.h"
#include "core/data/battle_data.h"

namespace tarvo {

/// The folder assets/ of the source tree.
std::filesystem::path AssetSources();

/// The value of a key, or nothing when it has no file. Serves as a TitleDataLookup.
std::optional<Json> ReadTitleData(const std::string& key);

/// Loaded once.
std::shared_ptr<const tarvocore::BattleData> RealBattleData();

/// The real data with changes, given as JSON text by key. An object's members replace those of the real
/// value, "null" removes the key, and anything else replaces the whole value.
///
///   BattleDataWith({{"GameplayConstants", R"({"DiamondSpawnRate": 3})"}})
std::shared_ptr<const tarvocore::BattleData> BattleDataWith(
    const std::map<std::string, std::string>& changes);

/// The value of one key with such a change.
std::optional<Json> ChangedTitleData(const std::string& key, const std::string& changeText);

/// The game's tutorial script with only its first-visit tips, which need no finished tutorial then, and one
/// step to home: a player past the main tutorial who has opened no screen yet.
std::string FirstVisitTipsAlone();

/// Every text of a language ("en", "es") by its key.
std::map<std::string, std::string> ReadTexts(const std::string& language);

}  // namespace tarvo
