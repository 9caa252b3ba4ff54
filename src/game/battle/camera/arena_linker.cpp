/*
 * Answers questions about the arena list by loading the asset anew through Resources for each
 * call. A missing asset is treated as an empty list, so no caller here has to check for null.
 */
#include "game/battle/camera/arena_linker.h"

#include "engine/assets/resources.h"
#include "game/content/resource_constants.h"

namespace tarvo {
namespace {

std::vector<std::string> Arenas() {
  const auto linker = ArenaLinker::Get();
  return linker ? linker->ActiveArenas : std::vector<std::string>();
}

}  // namespace

std::shared_ptr<ArenaLinker> ArenaLinker::Get() {
  return Resources::Load<ArenaLinker>(ResourceConstants::ARENA_LINKER);
}

void ArenaLinker::Describe(Fields& fields) {
  fields.Required("ActiveArenas", ActiveArenas);
}

bool ArenaLinker::IsArenaValid(std::string_view name) {
  return std::ranges::count(Arenas(), name) > 0;
}

std::string ArenaLinker::GetFirstOrDefaultArena() {
  const auto arenas = Arenas();
  return arenas.empty() ? "" : arenas.front();
}

int ArenaLinker::GetArenaIndex(std::string_view name) {
  const auto arenas = Arenas();
  // The list is held in a local variable because the iterator points into it. An unlisted name
  // gives 0, the same as the first arena; IsArenaValid tells the two apart.
  const auto found = std::ranges::find(arenas, name);
  return found == arenas.end() ? 0 : static_cast<int>(found - arenas.begin());
}

}  // namespace tarvo
