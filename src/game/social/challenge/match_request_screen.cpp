#include "game/social/challenge/match_request_screen.h"

namespace tarvo {

const RegisterComponent<MatchRequestScreen> REGISTRATION("MatchRequestScreen");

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
