#pragma once

#include "game/shell/screens/tarvo_screen.h"

namespace tarvo {

/// The popup of a friend challenge, on either side. Its one option is a `ScreenParameters`.
class MatchRequestScreen : public TarvoScreen {
 public:
  enum class RequestType { IncomingRequest, OutgoingRequest };

  struct ScreenParameters {
    /// The other player.
    std::string PlayFabId;
    RequestType Type = RequestType::IncomingRequest;
  };

  void Describe(Fields& fields) override;

  const ScreenParameters& Parameters() const { return parameters; }
  /// Says no to the other player's challenge, or withdraws the player's own, and closes.
  void DeclineMatchRequest();
  /// The other player has said no: the popup closes after a moment.
  void NotifyRequestWasCancelledOrDeclined();

 protected:
  Routine Init(ScreenOptions options) override;

 private:
  Routine CloseAutomatically();

  ScreenParameters parameters;
  float automaticCloseTime = 3;
};

}  // namespace tarvo
