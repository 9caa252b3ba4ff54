/*
 * Routes each badge request to the function registered for its type, with one map for the
 * functions that count and another for those that record a look. Answers go back through the
 * caller's callback; a type without a function gets -1 at once, and a warning is logged.
 */
#include "game/backend/badges/badge_manager.h"

#include "base/log.h"

namespace tarvo {
namespace {

const RegisterComponent<BadgeManager> REGISTRATION("BadgeManager");

constexpr int UNREGISTERED = -1;

}  // namespace

void BadgeManager::AddBadge(BadgeTypes type, Check check, Mark mark) {
  // Refused before either map is touched, so a null check cannot displace a working one; a mark
  // passed along with it is dropped too.
  if (!check) return Log::Error("Badge check method cannot be null");
  BadgeChecks[type] = std::move(check);
  if (mark) BadgeMarkFunctions[type] = std::move(mark);
}

void BadgeManager::GetBadgeValue(BadgeTypes type, ValueCallback onBadgeValue,
                                 const BadgeParameters& parameters) {
  if (BadgeChecks.contains(type)) return BadgeChecks[type](parameters, std::move(onBadgeValue));
  Log::Warning("No badge check added for badge: {}", EnumName(type));
  if (onBadgeValue) onBadgeValue({UNREGISTERED, 0});
}

void BadgeManager::MarkeBadgeAsViewed(BadgeTypes type, int numToRemove, MarkCallback onBadgeUpdated,
                                      const BadgeParameters& parameters) {
  if (BadgeMarkFunctions.contains(type)) {
    return BadgeMarkFunctions[type](numToRemove, parameters, std::move(onBadgeUpdated));
  }
  Log::Warning("No badge mark added for badge: {}", EnumName(type));
  if (onBadgeUpdated) onBadgeUpdated(UNREGISTERED);
}

}  // namespace tarvo
