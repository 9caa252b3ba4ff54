/*
 * Fills one popup with a message and its buttons, and runs the action of the button pressed.
 * `Init` hides the body until `Configure` has set the texts. The actions and the template's
 * buttons are matched by position, and the same index comes back through `Exposed_OnButtonClick`.
 * The back key is turned into a press on one of those slots.
 */
#include "game/shell/popups/generic_popup.h"

#include "engine/render/sprite.h"
#include "engine/text/label.h"
#include "engine/ui/controls/button.h"
#include "engine/ui/image.h"
#include "game/shell/screens/ui_manager.h"

namespace tarvo {
namespace {

const RegisterComponent<GenericPopup> REGISTRATION("GenericPopup");

}  // namespace

void GenericPopup::ButtonUi::Describe(Fields& fields) {
  fields.Optional("ButtonText", ButtonText);
  fields.Required("ButtonGO", ButtonGO);
}

void GenericPopup::Describe(Fields& fields) {
  TarvoScreen::Describe(fields);
  fields.Required("Body", body);
  fields.Required("MessageText", messageText);
  fields.Required("Spinner", spinner);
  fields.Required("priceContainer", priceContainer);
  fields.Required("priceText", priceText);
  fields.Required("currencyText", currencyText);
  fields.Required("currencyImage", currencyImage);
  fields.Required("ButtonsUi", buttonsUi);
  fields.Required("hardCurrencySprite", hardCurrencySprite);
  fields.Required("softCurrencySprite", softCurrencySprite);
  fields.Handler("Exposed_OnButtonClick", &GenericPopup::Exposed_OnButtonClick);
  fields.Handler("Exposed_OnBack", &GenericPopup::Exposed_OnBack);
}

Routine GenericPopup::Init(ScreenOptions) {
  body->SetActive(false);  // Until it is configured it would show the previous message.
  co_await NextFrame();
}

void GenericPopup::Configure(std::string_view, std::string_view message, std::function<void()> onClose,
                             ButtonActions actions) {
  // The overload with a currency shows this again after calling this one.
  priceContainer->SetActive(false);
  messageText->SetText(UIManager::TranslateTerm(message));
  buttons = std::move(actions);
  OnClosedAction = std::move(onClose);

  // Goes through the template's buttons, not the actions. With two actions and five buttons, slots
  // 2 to 4 are hidden, as `HasButton` is false past the end of the list.
  for (int slot = 0; const ButtonUi& button : buttonsUi) {
    const bool isUsed = HasButton(slot);
    button.ButtonGO->GetNode().SetActive(isUsed);
    if (isUsed && button.ButtonText)
      button.ButtonText->SetText(UIManager::TranslateTerm(buttons[slot]->text));
    ++slot;
  }
  // An empty list counts as having no button, so the spinner shows then too.
  spinner->SetActive(std::ranges::none_of(buttons, [](const auto& button) { return button.has_value(); }));
  body->SetActive(true);
}

void GenericPopup::Configure(std::string_view title, std::string_view message, std::string_view currencyKey,
                             std::function<void()> onClose, ButtonActions actions) {
  // Has to come first, because it hides the price container that the next line may show.
  Configure(title, message, std::move(onClose), std::move(actions));
  priceContainer->SetActive(!currencyKey.empty());
  if (currencyKey == "GM") {
    ShowBalance(hardCurrencySprite, BalanceOf(currencyKey),
                "IDS_TARVO_D01_UI_GENERIC_POPUP_HARD_CURRENCY_TITLE");
  } else if (currencyKey == "GD") {
    ShowBalance(softCurrencySprite, BalanceOf(currencyKey),
                "IDS_TARVO_D01_UI_GENERIC_POPUP_SOFT_CURRENCY_TITLE");
  }
}

int GenericPopup::BalanceOf(std::string_view currencyKey) {
  // Until the player's data has filled in `Balance`, the amount is 0.
  return Balance ? Balance(std::string(currencyKey)) : 0;
}

void GenericPopup::ShowBalance(const std::shared_ptr<Sprite>& sprite, int amount, std::string_view titleKey) {
  currencyImage->SetSprite(sprite);
  priceText->SetText(std::to_string(amount));
  currencyText->SetText(UIManager::TranslateTerm(titleKey));
}

bool GenericPopup::HasButton(int slot) const {
  // The range is tested before the slot is read, so an index from the template may lie outside the
  // list.
  return slot >= 0 && slot < std::ssize(buttons) && buttons[slot];
}

void GenericPopup::Exposed_OnButtonClick(int index) {
  if (!HasButton(index)) return;
  // A copy, so that the function outlives its slot: if the action leads to `Configure`, `buttons`
  // is replaced while the action still runs.
  if (const auto onClick = buttons[index]->onClick) onClick();
  Exit();
}

void GenericPopup::Exposed_OnBack() {
  constexpr int CANCEL = 0;
  constexpr int ACCEPT = 1;
  constexpr int CANCEL_BESIDE_BALANCE = 4;
  // The order matters: both cancels are tried before accept. A message with accept alone is
  // accepted, and one with only a purchase button, slot 2, ignores the key.
  for (const int slot : {CANCEL, CANCEL_BESIDE_BALANCE, ACCEPT}) {
    if (HasButton(slot)) return Exposed_OnButtonClick(slot);
  }
}

void GenericPopup::Unload() {
  TarvoScreen::Unload();
  // Lets go of the callback and what it captured, so that it does not stay on for a later message.
  OnClosedAction = nullptr;
}

}  // namespace tarvo
