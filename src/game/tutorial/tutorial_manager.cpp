#include "game/tutorial/tutorial_manager.h"

#include "game/shell/utils/console_log.h"
#include "game/tutorial/tutorial_identifier.h"

namespace tarvo {
namespace {

const RegisterComponent<TutorialManager> REGISTRATION("TutorialManager");

}  // namespace

void TutorialManager::RegisterIdentifier(TutorialIdentifier& identifier) {
  if (identifier.Key().empty()) return;
  ConsoleLog::PrintLine("Registering tutorial identifier: " + identifier.Key(), Utils::LogLevel::Information,
                        "TutorialManager");
  objectIdentifiers[identifier.Key()] = identifier;
}

void TutorialManager::UnregisterIdentifier(TutorialIdentifier& identifier) {
  if (GetIdentifier(identifier.Key()) != &identifier) return;
  ConsoleLog::PrintLine("Unregistering tutorial identifier: " + identifier.Key(),
                        Utils::LogLevel::Information, "TutorialManager");
  objectIdentifiers.erase(identifier.Key());
}

TutorialIdentifier* TutorialManager::GetIdentifier(const std::string& key) const {
  const auto found = objectIdentifiers.find(key);
  return found == objectIdentifiers.end() ? nullptr : found->second.Get();
}

}  // namespace tarvo
