#pragma once

#include <functional>
#include <optional>
#include <string>

namespace tarvo {

/// One button of the generic popup.
struct ButtonAction {
  std::string text;  ///< A text key, or a finished text.
  std::function<void()> onClick = {};
};

/// What the generic popup is to show. A button that is left out is hidden.
struct PopupRequest {
  std::string Title = {};
  std::string Message = {};
  std::string CurrencyKey = {};  ///< "GM" or "GD" adds the player's balance of that currency.
  std::optional<ButtonAction> Accept = {};
  std::optional<ButtonAction> Cancel = {};
  std::optional<ButtonAction> Purchase = {};
  std::optional<ButtonAction> BodyPurchase = {};
  std::function<void()> OnClose = {};
};

}  // namespace tarvo
