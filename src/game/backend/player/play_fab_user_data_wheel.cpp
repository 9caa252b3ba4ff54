/*
 * Hands out the player's fortune wheel, making it on a call that finds none.
 */
#include "game/backend/player/fortune_wheel.h"
#include "game/backend/player/play_fab_user_data.h"

namespace tarvo {

FortuneWheel& PlayFabUserData::FortuneWheel() {
  if (!fortuneWheel) fortuneWheel = std::make_shared<tarvo::FortuneWheel>();
  return *fortuneWheel;
}

}  // namespace tarvo
