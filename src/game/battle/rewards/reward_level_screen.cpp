/*
 * Swaps a reward's text for the new level's text and the button that leaves, when the scene calls
 * the registered Progress handler.
 */
#include "game/battle/rewards/reward_level_screen.h"

#include "game/backend/player/play_fab_user_data.h"

namespace tarvo {

const RegisterComponent<RewardLevelScreen> REGISTRATION("RewardLevelScreen");

void RewardLevelScreen::Describe(Fields& fields) {
  TarvoScreen::Describe(fields);
  fields.Required("RewardTextObject", rewardTextObject);
  fields.Required("LevelUpTextObject", levelUpTextObject);
  fields.Required("LevelUpLevel", levelUpLevel);
  fields.Required("ToLevelUpButton", toLevelUpButton);
  fields.Required("NavigateAwayButton", navigateAwayButton);
  fields.Handler("Progress", &RewardLevelScreen::Progress);
}

// Sets no node's state, so the look of the first step is the one that the scene gives it.
Routine RewardLevelScreen::Init(ScreenOptions /*options*/) {
  co_await NextFrame();
}

void RewardLevelScreen::Progress() {
  PlayFabUserData::instance()->UpdatePlayerInfo();
  rewardTextObject->SetActive(false);
  toLevelUpButton->SetActive(false);
  levelUpTextObject->SetActive(true);
  levelUpLevel->SetActive(true);
  navigateAwayButton->SetActive(true);
}

}  // namespace tarvo
