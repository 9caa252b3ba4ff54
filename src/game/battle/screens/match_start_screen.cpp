/*
 * Init lasts as long as the animator's current state, and OnStart asks to leave at once, without
 * further waiting.
 */
#include "game/battle/screens/match_start_screen.h"

#include "engine/anim/animator.h"

namespace tarvo {
namespace {

const RegisterComponent<MatchStartScreen> REGISTRATION("MatchStartScreen");

}  // namespace

Routine MatchStartScreen::Init(ScreenOptions) {
  co_await Seconds(Get<Animator>()->CurrentState().Length);
}

void MatchStartScreen::OnStart() {
  TarvoScreen::OnStart();
  Exit();
}

}  // namespace tarvo
