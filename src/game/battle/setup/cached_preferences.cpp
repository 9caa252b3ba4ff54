/*
 * Keeps the chosen arena in the device's stored settings. Reading it needs a live PlayFabManager
 * only when the stored text is empty.
 */
#include "game/battle/setup/cached_preferences.h"

#include "engine/os/stored_settings.h"
#include "game/backend/session/play_fab_manager.h"

namespace tarvo {

std::string CachedPreferences::SelectedArena() {
  const std::string stored = StoredSettings::GetString(SELECTED_ARENA_KEY);
  return stored.empty() ? PlayFabManager::instance()->DefaultArena() : stored;
}

void CachedPreferences::SetSelectedArena(std::string_view arenaId) {
  StoredSettings::SetString(SELECTED_ARENA_KEY, arenaId);
}

}  // namespace tarvo
