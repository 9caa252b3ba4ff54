#include "game/social/challenge/match_request_screen.h"

#include "game/social/chat/photon_controller.h"

namespace tarvo {

const RegisterComponent<MatchRequestScreen> REGISTRATION("MatchRequestScreen");

void MatchRequestScreen::Describe(Fields& fields) {
  TarvoScreen::Describe(fields);
  fields.Handler("DeclineMatchRequest", &MatchRequestScreen::DeclineMatchRequest);
}

void MatchRequestScreen::DeclineMatchRequest() {
  if (const auto chat = PhotonController::instance()) {
    if (parameters.Type == RequestType::IncomingRequest) {
      chat->DeclineMatchRequest(parameters.PlayFabId);
    } else {
      chat->CancelMatchRequest(parameters.PlayFabId);
    }
  }
  Exit();
}

Routine MatchRequestScreen::Init(ScreenOptions options) {
  parameters = options.Get<ScreenParameters>(0);
  co_return;
}

void MatchRequestScreen::NotifyRequestWasCancelledOrDeclined() {
  StartRoutine(CloseAutomatically());
}

Routine MatchRequestScreen::CloseAutomatically() {
  co_await Seconds(automaticCloseTime);
  Exit();
}

}  // namespace tarvo
