/*
 * Keeps each list of new ids as one string in the stored settings. Nothing is cached: every call
 * reads the string afresh, and a change writes the whole string back.
 */
#include "game/backend/badges/badge_options.h"

#include <algorithm>

#include "base/strings.h"
#include "engine/os/stored_settings.h"

namespace tarvo {
namespace {

constexpr char TERMINATOR = ',';

}  // namespace

int BadgeOptions::GetUnseenByKey(std::string_view key) {
  // Counts terminators instead of splitting the text: `a,b,` gives 2 and a cleared list gives 0.
  return static_cast<int>(std::ranges::count(StoredSettings::GetString(key), TERMINATOR));
}

bool BadgeOptions::GetContainsByKey(std::string_view key, std::string_view id) {
  return ContainsText(StoredSettings::GetString(key), id);
}

void BadgeOptions::SetUnseenByKey(std::string_view key, std::string_view id) {
  // Keeps the count from growing when the same unlock is reported twice.
  if (GetContainsByKey(key, id)) return;
  StoredSettings::SetString(key, StoredSettings::GetString(key).append(id) + TERMINATOR);
}

void BadgeOptions::SetSeenByKey(std::string_view key, std::string_view id) {
  // An empty skill slot has an empty id, which would take every comma with it.
  if (id.empty() || !GetContainsByKey(key, id)) return;
  // The comma is removed along with the id, since a leftover one would still be counted: `a,b,`
  // without `a` becomes `b,`.
  StoredSettings::SetString(key,
                            ReplaceAll(StoredSettings::GetString(key), std::string(id) + TERMINATOR, ""));
}

void BadgeOptions::ClearBadgeByKey(std::string_view key) {
  StoredSettings::SetString(key, "");
}

}  // namespace tarvo
