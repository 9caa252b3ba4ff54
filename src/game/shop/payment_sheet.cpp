#include "game/shop/payment_sheet.h"

#include "engine/text/label.h"
#include "game/shell/screens/ui_manager.h"

namespace tarvo {
namespace {

const RegisterComponent<PaymentSheet> REGISTRATION("PaymentSheet");

}  // namespace

void PaymentSheet::Ask(std::string productName, std::string price, Answer answer) {
  UIManager::instance()->ShowScreen(ScreenNames::PaymentSheet,
                                    {std::move(productName), std::move(price), std::move(answer)});
}

void PaymentSheet::Describe(Fields& fields) {
  TarvoScreen::Describe(fields);
  fields.Required("productText", productText);
  fields.Required("priceText", priceText);
  fields.Handler("Exposed_Buy", &PaymentSheet::Exposed_Buy);
  fields.Handler("Exposed_Cancel", &PaymentSheet::Exposed_Cancel);
}

Routine PaymentSheet::Init(ScreenOptions options) {
  // A sheet still open from an earlier purchase is that purchase's, which it ends as cancelled.
  if (answer) std::exchange(answer, {})(false);
  productText->SetText(options.Get<std::string>(0));
  priceText->SetText(options.Get<std::string>(1));
  answer = options.Get<Answer>(2);
  co_await NextFrame();
}

void PaymentSheet::Close(bool buy) {
  if (auto taken = std::exchange(answer, {})) taken(buy);
  Exit();
}

void PaymentSheet::Unload() {
  // Gone without a choice, as with its screen closed under it: nothing is bought.
  if (auto taken = std::exchange(answer, {})) taken(false);
  TarvoScreen::Unload();
}

}  // namespace tarvo
