#pragma once

#include "game/shell/screens/tarvo_screen.h"

namespace tarvo {

class Label;

/// Tells that the connection is lost and offers a retry. `ConnectivityManager` opens and closes it.
class DisconnectionPopup : public TarvoScreen {
 public:
  void Describe(Fields& fields) override;

  /// Its two looks: waiting for the player, and for the outcome of a retry.
  void Reset();
  void TryToConnect();
  void OnClick();

  std::function<void()> OnClickAction;

 protected:
  Routine Init(ScreenOptions options) override;

 private:
  Handle<Label> TitleText;
  Handle<Label> MessageText;
  Handle<Label> ButtonText;
  Handle<Node> ActionButton;
  Handle<Node> spinner;
};

}  // namespace tarvo
