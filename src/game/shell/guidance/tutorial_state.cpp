/*
 * Keeps what the tutorial shares with the rest of the game: step flags, the next fortune wheel,
 * and a map from keys to identifiers.
 */
#include "game/shell/guidance/tutorial_state.h"

#include "game/shell/guidance/tutorial_identifier.h"
#include "game/shell/utils/console_log.h"

namespace tarvo {
namespace {

void LogManager(std::string_view message) {
  ConsoleLog::PrintLine(message, Utils::LogLevel::Information, "TutorialManager");
}

}  // namespace

void TutorialState::ResetStepFlags() {
  ShouldAllowBackButtonFunctionality = true;
  ShouldPlayTutorialBattleAnimation = false;
  ShouldPlayIntroAnimation = true;
}

void TutorialState::SetNextFortuneWheel(std::string id) {
  // An empty id is ignored and does not clear one already set.
  if (IsRunningTutorial() && !id.empty()) nextFortuneWheel = std::move(id);
}

std::string TutorialState::GetNextFortuneWheel() {
  // Reading takes the id away, so a second call gets an empty string.
  return IsRunningTutorial() ? std::exchange(nextFortuneWheel, {}) : std::string();
}

void TutorialState::RegisterIdentifier(TutorialIdentifier& identifier) {
  if (identifier.Key().empty()) return;
  LogManager("Registering tutorial identifier: " + identifier.Key());
  // A later identifier with the same key replaces the earlier one.
  objectIdentifiers[identifier.Key()] = identifier;
}

void TutorialState::UnregisterIdentifier(TutorialIdentifier& identifier) {
  // One that was replaced must not remove its successor's entry when it goes.
  if (GetIdentifier(identifier.Key()) != &identifier) return;
  LogManager("Unregistering tutorial identifier: " + identifier.Key());
  objectIdentifiers.erase(identifier.Key());
}

TutorialIdentifier* TutorialState::GetIdentifier(const std::string& key) const {
  const auto found = objectIdentifiers.find(key);
  return found == objectIdentifiers.end() ? nullptr : found->second.Get();
}

}  // namespace tarvo
