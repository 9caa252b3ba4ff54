#pragma once

#include "core/progression/title_records.h"

/// The look-ups of `ArenaData`, on the game's title data. The list is read once and kept for the run, so
/// pointers into it stay good. Main thread only.
namespace tarvo::Arenas {

/// Empty until title data is loaded.
const std::vector<tarvocore::ArenaData>& All();
/// Reads the list again, which ends every pointer into it.
void UpdateArenas();

/// The arena of the first rank; empty without ranks.
std::string DefaultArenaId();
const tarvocore::ArenaData* GetById(std::string_view id);
/// The arena's name in the player's language: the text "IDS_TARVO_ARENA_NAME_" and its upper-case id, or,
/// where the texts have none, the name that title data gives.
std::string ShownName(const tarvocore::ArenaData& arena);
/// `id` when it is open at `highestRank`, else that rank's arena; the default for an unknown arena or rank.
std::string GetClosestValidArena(std::string_view id, const tarvocore::PvpRank* highestRank);

}  // namespace tarvo::Arenas
