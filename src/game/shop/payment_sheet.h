#pragma once

#include <functional>

#include "game/shell/screens/tarvo_screen.h"

namespace tarvo {

class Label;

/// The platform store's payment sheet: the product, its price, and Buy or Cancel, over everything else.
/// The store opens it for each purchase, before it charges, and learns the answer once. Closing it in any
/// other way, the back key included, is Cancel. Options: the product's name, its price text, and the
/// `Answer`.
class PaymentSheet : public TarvoScreen {
 public:
  using Answer = std::function<void(bool buy)>;

  /// Opens the sheet. The answer comes exactly once.
  static void Ask(std::string productName, std::string price, Answer answer);

  void Describe(Fields& fields) override;
  void Unload() override;

  void Exposed_Buy() { Close(true); }
  void Exposed_Cancel() { Close(false); }

 protected:
  Routine Init(ScreenOptions options) override;

 private:
  void Close(bool buy);

  Handle<Label> productText;
  Handle<Label> priceText;
  Answer answer;
};

}  // namespace tarvo
