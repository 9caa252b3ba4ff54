/*
 * Registers five small components by name and defines those whose work does not fit in the header.
 * They act on their own node, and nothing here switches a node back on.
 */
#include "game/shell/controls/object_switches.h"

#include "engine/input/input.h"
#include "game/shell/guidance/tutorial_state.h"

namespace tarvo {
namespace {

const RegisterComponent<DisableOnTutorial> ON_TUTORIAL("DisableOnTutorial");
const RegisterComponent<DisableOnDemo> ON_DEMO("DisableOnDemo");
const RegisterComponent<DebugModeOnly> DEBUG_ONLY("DebugModeOnly");
const RegisterComponent<DeactivateOnAwake> ON_AWAKE("DeactivateOnAwake");
const RegisterComponent<DisableOnNextClick> ON_NEXT_CLICK("DisableOnNextClick");

}  // namespace

void DisableOnTutorial::OnEnable() {
  const auto tutorial = TutorialState::instance();
  // Checked at each enabling, so a node switched on again during the main tutorial is hidden once
  // more.
  if (tutorial && tutorial->IsRunningTutorial() && !tutorial->HasCompletedMainTutorial()) {
    GetNode().SetActive(false);
  }
}

void DisableOnNextClick::Describe(Fields& fields) {
  fields.Optional("DisableOnDisableEvent", disableOnDisableEvent);
  fields.Handler("Exposed_SkipNextClick", &DisableOnNextClick::Exposed_SkipNextClick);
}

void DisableOnNextClick::Update() {
  for (const Touch& touch : Input::Touches()) {
    if (touch.Phase == TouchPhase::Ended && !skipNext) GetNode().SetActive(false);
    // Spent by the first touch in the list, so a second finger lifted in the same frame still
    // hides the node.
    skipNext = false;
  }
}

void DisableOnNextClick::OnDisable() {
  // A node hidden through its parent is still active itself; clearing that keeps it hidden when
  // the parent returns.
  if (disableOnDisableEvent && GetNode().IsActiveSelf()) GetNode().SetActive(false);
}

}  // namespace tarvo
