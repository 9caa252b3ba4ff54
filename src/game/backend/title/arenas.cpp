/*
 * Keeps the arena list of the title data in an engine service and supplies the list and the game's
 * ranks to the ArenaData look-ups. All() fills the cache on first use, and the look-ups that need
 * the list go through it, so callers need no loading step of their own.
 */
#include "game/backend/title/arenas.h"

#include "base/strings.h"
#include "core/data/constants.h"
#include "engine/localization/localization.h"
#include "game/backend/game_data.h"
#include "game/backend/session/play_fab_manager.h"

namespace tarvo::Arenas {
namespace {

using tarvocore::ArenaData;

struct ArenaCache {
  std::vector<ArenaData> Arenas;
};

std::vector<ArenaData>& Cached() {
  return Engine::Service<ArenaCache>().Arenas;
}

}  // namespace

const std::vector<ArenaData>& All() {
  // An empty list counts as not read yet, so each call tries again until arenas arrive.
  if (Cached().empty()) UpdateArenas();
  return Cached();
}

void UpdateArenas() {
  const auto session = PlayFabManager::instance();
  // Before title data is loaded the old list stays; after that, a missing list empties it.
  if (!session || !session->IsTitleDataLoaded()) return;
  Cached() = session->GetTitleData<std::vector<ArenaData>>(tarvocore::Constants::ARENA_DATA_TITLE_DATA_NAME)
                 .value_or(std::vector<ArenaData>());
}

std::string DefaultArenaId() {
  return GameData::IsLoaded() ? ArenaData::DefaultArenaId(GameData::Ranks()) : "";
}

const ArenaData* GetById(std::string_view id) {
  return ArenaData::GetById(All(), id);
}

std::string ShownName(const ArenaData& arena) {
  constexpr std::string_view NAME_TERM = "IDS_TARVO_ARENA_NAME_";
  // An ID of "forest" gives the term "IDS_TARVO_ARENA_NAME_FOREST".
  const std::string term = std::string(NAME_TERM) + ToUpper(arena.ID);
  return Localization::Find(term) ? Localization::Translate(term) : arena.Name;
}

std::string GetClosestValidArena(std::string_view id, const tarvocore::PvpRank* highestRank) {
  return GameData::IsLoaded() ? ArenaData::GetClosestValidArena(All(), GameData::Ranks(), id, highestRank)
                              : "";
}

}  // namespace tarvo::Arenas
