/*
 * Subscribes the screen to its own animation's callback as soon as it is created, so the first
 * state exit, whatever state or tag it carries, closes the screen.
 */
#include "game/battle/screens/match_ko_screen.h"

#include "game/shell/transitions/generic_animation_callback.h"

namespace tarvo {
namespace {

const RegisterComponent<MatchKOScreen> REGISTRATION("MatchKOScreen");

}  // namespace

void MatchKOScreen::Describe(Fields& fields) {
  TarvoScreen::Describe(fields);
  fields.Required("KOAnimation", koAnimation);
}

void MatchKOScreen::OnCreate() {
  TarvoScreen::OnCreate();
  koAnimation->onStateExit.Subscribe(this, &MatchKOScreen::AnimationExit);
}

Routine MatchKOScreen::Init(ScreenOptions) {
  co_await NextFrame();
}

}  // namespace tarvo
