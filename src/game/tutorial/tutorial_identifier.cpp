/*
 * Signs a scene component up with the tutorial manager under its key and withdraws it again, with
 * `isRegistered` keeping the two calls paired.
 */
#include "game/tutorial/tutorial_identifier.h"

#include "game/tutorial/tutorial_manager.h"

namespace tarvo {
namespace {

const RegisterComponent<TutorialIdentifier> REGISTRATION("TutorialIdentifier");

}  // namespace

void TutorialIdentifier::Describe(Fields& fields) {
  fields.Optional("Key", key);
}

void TutorialIdentifier::RegisterIdentifier() {
  const auto tutorial = TutorialManager::instance();
  if (!tutorial || key.empty() || isRegistered) return;
  if (tutorial->HasCompletedMainTutorial() && tutorial->HasCompletedOnDemandTutorial()) return;
  tutorial->RegisterIdentifier(*this);
  isRegistered = true;
}

void TutorialIdentifier::UnregisterIdentifier() {
  const auto tutorial = TutorialManager::instance();
  if (tutorial && std::exchange(isRegistered, false)) tutorial->UnregisterIdentifier(*this);
}

void TutorialIdentifier::RegisterAs(std::string newKey) {
  if (!TutorialManager::instance()) return;
  // Without this, `isRegistered` would still be set and the last call would return before
  // registering the new key.
  UnregisterIdentifier();
  key = std::move(newKey);
  RegisterIdentifier();
}

}  // namespace tarvo
