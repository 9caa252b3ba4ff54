#include "game/home/support/helpshift_manager.h"

namespace tarvo {
namespace {

/// A button that is there only while support has written something that the player has not read.
class ShowConversationButton : public Component {
 public:
  void Describe(Fields& fields) override {
    fields.Handler("ShowConversation", &ShowConversationButton::ShowConversation);
  }

  void ShowConversation() {
    HelpshiftManager::instance()->ShowConversation();
    GetNode().SetActive(false);
  }

 private:
  void OnEnable() override {
    const auto support = HelpshiftManager::instance();
    if (!support || support->GetNumberOfUnreadMessages() == 0) GetNode().SetActive(false);
  }
};

const RegisterComponent<ShowConversationButton> REGISTRATION("ShowConversationButton");

}  // namespace
}  // namespace tarvo
