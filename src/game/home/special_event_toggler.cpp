/*
 * Shows one set of nodes and hides another according to whether a special event is on. The state
 * is worked out when the component is enabled, so an event that starts or ends while it stays
 * enabled has no effect until the next time.
 */
#include "engine/scene/behaviour.h"
#include "game/backend/title/title_event_manager.h"
#include "game/shell/guidance/tutorial_state.h"

namespace tarvo {
namespace {

/// Swaps decorations while a special event of the title data runs. It looks each time it is enabled.
class SpecialEventToggler : public Component {
 public:
  void Describe(Fields& fields) override {
    fields.Required("eventId", eventId);
    fields.Optional("activeDuringTutorial", activeDuringTutorial);
    fields.Optional("enabledDuringEvent", enabledDuringEvent);
    fields.Optional("disabledDuringEvent", disabledDuringEvent);
  }

 private:
  void OnEnable() override {
    // During the main tutorial the event counts as off unless activeDuringTutorial is set, so the
    // ordinary decorations show even while it runs.
    const bool isOn = TitleEventManager::GetEvent(tarvocore::GameEventType::SPECIAL, eventId, true) &&
                      (activeDuringTutorial || !TutorialState::IsInMainTutorial());
    Show(enabledDuringEvent, isOn);
    Show(disabledDuringEvent, !isOn);
  }

  static void Show(const std::vector<Handle<Node>>& nodes, bool show) {
    for (const auto& node : nodes) {
      // Empty handles in the lists are skipped.
      if (node) node->SetActive(show);
    }
  }

  std::string eventId;
  bool activeDuringTutorial = false;
  std::vector<Handle<Node>> enabledDuringEvent;
  std::vector<Handle<Node>> disabledDuringEvent;
};

const RegisterComponent<SpecialEventToggler> REGISTRATION("SpecialEventToggler");

}  // namespace
}  // namespace tarvo
