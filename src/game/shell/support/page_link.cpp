/*
 * Hands an address to the device and, when that fails, shows a message popup instead. The popup's
 * text is a translated term whose parameters are answered by a small provider made for that one
 * message.
 */
#include "game/shell/support/page_link.h"

#include "engine/localization/localization.h"
#include "engine/os/device.h"
#include "engine/text/markup.h"
#include "game/shell/screens/ui_manager.h"

namespace tarvo {
namespace {

constexpr const char* MESSAGE = "IDS_TARVO_D01_UI_PAGE_UNOPENED";
constexpr const char* ADDRESS_COLOR = "#2FD0C0FF";

/// Answers the message's PAGE and ADDRESS.
class UnopenedPage final : public ParameterProvider {
 public:
  UnopenedPage(std::string_view nameTerm, const std::string& address)
      : name(UIManager::TranslateTerm(nameTerm)), address(address) {}

  std::optional<std::string> GetParameterValue(const std::string& parameter) override {
    // Escaped so that markup characters in the name show as text. The address is escaped too,
    // before the colour tag goes around it, which keeps that tag working.
    if (parameter == "PAGE") return EscapeMarkup(name);
    if (parameter == "ADDRESS")
      return fmt::format("<color={}>{}</color>", ADDRESS_COLOR, EscapeMarkup(address));
    return std::nullopt;
  }

 private:
  std::string name;
  std::string address;
};

}  // namespace

bool PageLink::Open(std::string_view nameTerm, const std::string& address) {
  if (Device::OpenUrl(address)) return true;
  ShowUnopened(nameTerm, address);
  return false;
}

void PageLink::ShowUnopened(std::string_view nameTerm, const std::string& address) {
  // Can live on the stack, because the finished text is a string of its own before the popup
  // opens.
  UnopenedPage page(nameTerm, address);
  UIManager::instance()->ShowMessagePopup("", UIManager::TranslateTerm(MESSAGE, &page),
                                          "IDS_TARVO_D01_UI_SYSTEMS_BTN_OK");
}

}  // namespace tarvo
