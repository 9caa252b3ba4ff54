/*
 * Enters its component in `TutorialState` under a key and takes it out again. `isRegistered` pairs
 * the two, so repeated calls do nothing.
 */
#include "game/shell/guidance/tutorial_identifier.h"

#include "game/shell/guidance/tutorial_state.h"

namespace tarvo {
namespace {

const RegisterComponent<TutorialIdentifier> REGISTRATION("TutorialIdentifier");

}  // namespace

void TutorialIdentifier::Describe(Fields& fields) {
  fields.Optional("Key", key);
}

void TutorialIdentifier::RegisterIdentifier() {
  const auto tutorial = TutorialState::instance();
  if (!tutorial || key.empty() || isRegistered) return;
  if (tutorial->HasCompletedMainTutorial() && tutorial->HasCompletedOnDemandTutorial()) return;
  tutorial->RegisterIdentifier(*this);
  isRegistered = true;
}

void TutorialIdentifier::UnregisterIdentifier() {
  const auto tutorial = TutorialState::instance();
  // The flag is cleared only when there is a state to leave.
  if (tutorial && std::exchange(isRegistered, false)) tutorial->UnregisterIdentifier(*this);
}

void TutorialIdentifier::RegisterAs(std::string newKey) {
  if (!TutorialState::instance()) return;
  // Must come before the key changes, because the entry is looked up by the old key.
  UnregisterIdentifier();
  key = std::move(newKey);
  RegisterIdentifier();
}

}  // namespace tarvo
