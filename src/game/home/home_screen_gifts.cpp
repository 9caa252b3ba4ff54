// The gift that may be waiting for the player after a log-in.

#include "game/backend/player/play_fab_user_data.h"
#include "game/battle/rewards/gacha_rewards_screen.h"
#include "game/home/chest_presentation.h"
#include "game/home/home_screen.h"
#include "game/shell/screens/ui_manager.h"

namespace tarvo {

bool HomeScreen::CheckLoginReward() {
  PlayFabUserData& player = *PlayFabUserData::instance();
  if (!player.CheckForLoginPopUp()) return false;
  StartRoutine(PresentGift({player.PopupTitle, player.PopupMessage, player.Rarity, player.RewardIDs}));
  player.GrantGiftItems();
  return true;
}

Routine HomeScreen::PresentGift(tarvocore::StartupGift gift) {
  DarkBackground->SetActive(true);
  const bool hasItems = !gift.Rewards.empty();
  if (hasItems) {
    // The chest comes first, so that the message lies over it. It is taken in by the callback rather than by
    // this routine, which has stopped if the hub was left before the chest was set up.
    const Answer<> shown;
    ShowChest(*this, gift.Rarity, /*asksForTap=*/false,
              WhileAlive(this, [this, shown](Handle<GachaRewardsScreen> overlay) {
                GachaScreenOverlay = overlay;
                if (!GetNode().IsActiveInHierarchy()) CloseGachaScreenOverlay();
                shown();
              }));
    co_await shown;
  }
  const PopupRequest message{.Title = gift.Title, .Message = gift.Message, .Accept = ButtonAction{"OK"}};
  co_await UIManager::RunGenericPopup(message);
  if (hasItems && GachaScreenOverlay) {
    co_await StartGatchaRewards(gift.Rewards);
  } else {
    CheckForPendingPurchases();
  }
  DarkBackground->SetActive(false);
}

Routine HomeScreen::StartGatchaRewards(std::vector<tarvocore::Reward> rewards) {
  const Answer<> revealed;
  GachaScreenOverlay->ShowRewards(rewards, revealed, "GMGift", /*apply=*/true);
  co_await revealed;
  GachaScreenOverlay = nullptr;

  const Answer<> shown;
  UIManager::instance()->ShowScreen(ScreenNames::RewardSummary, {rewards, /*apply=*/false, /*header=*/false},
                                    [this, shown](TarvoScreen& summary) {
                                      summary.OnClosedAction =
                                          WhileAlive(this, &HomeScreen::CheckForPendingPurchases);
                                      shown();
                                    });
  co_await shown;
}

void HomeScreen::CloseGachaScreenOverlay() {
  if (GachaScreenOverlay) {
    if (GachaScreenOverlay->GetNode().IsActiveSelf()) GachaScreenOverlay->Exit();
    GachaScreenOverlay = nullptr;
  }
  DarkBackground->SetActive(false);
}

void HomeScreen::BackgroundTap() {
  if (GachaScreenOverlay) GachaScreenOverlay->OnScreenTap();
}

}  // namespace tarvo
