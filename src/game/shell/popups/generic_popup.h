#pragma once

#include <optional>
#include <vector>

#include "game/shell/popups/button_action.h"
#include "game/shell/screens/tarvo_screen.h"

namespace tarvo {

class Button;
class Image;
class Label;
class Sprite;

/// The one message popup: a text, perhaps the player's balance of a currency, and up to five buttons.
/// `UIManager::ShowGenericPopup` opens and configures it.
class GenericPopup : public TarvoScreen {
 public:
  /// In the order of the slots: cancel, accept, purchase, body purchase, and cancel beside a balance.
  using ButtonActions = std::vector<std::optional<ButtonAction>>;

  void Describe(Fields& fields) override;

  /// The title is not shown.
  void Configure(std::string_view title, std::string_view message, std::function<void()> onClose,
                 ButtonActions actions);
  void Configure(std::string_view title, std::string_view message, std::string_view currencyKey,
                 std::function<void()> onClose, ButtonActions actions);
  void Exposed_OnButtonClick(int index);
  /// The back key cancels, or accepts a message that cannot be cancelled.
  void Exposed_OnBack();
  void Unload() override;

  /// The player's balance of a currency by its code ("GM", "GD"), shown beside a price. The player's data
  /// fills it in.
  static inline int (*Balance)(const std::string& currencyCode) = nullptr;

 protected:
  Routine Init(ScreenOptions options) override;

 private:
  struct ButtonUi {
    void Describe(Fields& fields);

    Handle<Label> ButtonText;
    Handle<Button> ButtonGO;
  };

  bool HasButton(int slot) const;
  static int BalanceOf(std::string_view currencyKey);
  void ShowBalance(const std::shared_ptr<Sprite>& sprite, int amount, std::string_view titleKey);

  Handle<Node> body;
  Handle<Label> messageText;
  /// Stands in for the buttons of a message that has none.
  Handle<Node> spinner;
  Handle<Node> priceContainer;
  Handle<Label> priceText;
  Handle<Label> currencyText;
  Handle<Image> currencyImage;
  std::vector<ButtonUi> buttonsUi;
  std::shared_ptr<Sprite> hardCurrencySprite;
  std::shared_ptr<Sprite> softCurrencySprite;
  ButtonActions buttons;
};

}  // namespace tarvo
