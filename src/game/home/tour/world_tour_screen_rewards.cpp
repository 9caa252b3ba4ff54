// The chests that the backend has granted, presented one after another over the blocked map.

#include "base/enum_names.h"
#include "engine/ui/canvas_group.h"
#include "game/backend/analytics/tarvo_event.h"
#include "game/backend/player/play_fab_user_data.h"
#include "game/battle/rewards/gacha_rewards_screen.h"
#include "game/battle/widgets/status_hud.h"
#include "game/home/chest_presentation.h"
#include "game/home/tour/world_tour_screen.h"
#include "game/shell/screens/ui_manager.h"

namespace tarvo {
namespace {

/// A tour's chest looks as the map showed it; the other bundles go by their kind.
int ChestIndexOf(const tarvocore::WorldTourReward& reward) {
  if (reward.Type == tarvocore::WorldTourRewardType::Tour) {
    if (const auto tier = PlayFabUserData::instance()->TakeFinishedTourTier()) return *tier;
  }
  return static_cast<int>(reward.Type);
}

void SetStatusBarInteractable(bool interactable) {
  if (StatusHud* bar = UIManager::instance()->StatusHudInstance()) bar->SetInteractable(interactable);
}

}  // namespace

void WorldTourScreen::DescribeRewards(Fields& fields) {
  fields.Required("rewardBlocker", rewardBlocker);
  fields.Optional("rewardFadeTime", rewardFadeTime);
  fields.Handler("StepRewardFlow", &WorldTourScreen::StepRewardFlow);
}

void WorldTourScreen::CollectRewards() {
  PlayFabUserData& player = *PlayFabUserData::instance();
  if (!player.WorldTourUnclaimedRewards) return;
  GetNextReward(player.PlayerWorldTourEventInfo.MoreRewards, player.WorldTourUnclaimedRewards);
  player.WorldTourClaimUnclaimedRewards();
  if (!showingRewards) StartRoutine(PresentRewards());
}

void WorldTourScreen::GetNextReward(bool moreRewards,
                                    const std::optional<tarvocore::WorldTourReward>& reward) {
  WaitingForRewards = moreRewards && reward;
  if (reward && !reward->Rewards.empty()) rewardQueue.push_back(*reward);
  if (!WaitingForRewards) return;
  PlayFabUserData::instance()->CheckNextReward(
      WhileAlive(this, [this](bool more, const auto& next) { GetNextReward(more, next); }));
}

Routine WorldTourScreen::PresentRewards() {
  // Covered at once, so that the map takes no tap while the screen comes in.
  showingRewards = true;
  rewardBlocker->Alpha = 0;
  rewardBlocker->GetNode().SetActive(true);
  co_await Until([this] { return CurrentState() == ScreenState::Update; });
  SetStatusBarInteractable(false);
  const Answer<> shown;
  ShowRewardBlocker(true, rewardFadeTime, shown);
  co_await shown;

  while (!rewardQueue.empty() || WaitingForRewards) {
    if (rewardQueue.empty()) {
      co_await NextFrame();
    } else {
      co_await PresentNextChest();
    }
  }

  SetStatusBarInteractable(true);
  const Answer<> hidden;
  ShowRewardBlocker(false, rewardFadeTime, hidden);
  co_await hidden;
  if (!rewardQueue.empty()) StartRoutine(PresentRewards());  // A reload during the fade has brought more.
}

Routine WorldTourScreen::PresentNextChest() {
  SetStatusBarInteractable(false);
  currentRewardsOpened = false;
  const Answer<Handle<GachaRewardsScreen>> shown;
  ShowChest(*this, ChestIndexOf(rewardQueue.front()), /*asksForTap=*/true, shown);
  currentRewardsScreen = co_await shown;
  co_await While([this] { return currentRewardsScreen && currentRewardsScreen->GetNode().IsActiveSelf(); });
  currentRewardsScreen = nullptr;
}

void WorldTourScreen::ShowRewardBlocker(bool show, float fadeTime, std::function<void()> onFinish) {
  if (show) showingRewards = true;
  rewardBlockerCoroutine.Stop();
  if (fadeTime <= 0) {
    SetRewardBlocker(show);
    if (onFinish) onFinish();
    return;
  }
  rewardBlocker->Alpha = show ? 0 : 1;
  rewardBlocker->GetNode().SetActive(true);
  rewardBlockerCoroutine = StartRoutine(FadeRewardBlocker(show, fadeTime, std::move(onFinish)));
}

Routine WorldTourScreen::FadeRewardBlocker(bool show, float fadeTime, std::function<void()> onFinish) {
  const float from = rewardBlocker->Alpha;
  const float to = show ? 1 : 0;
  for (float t = 0; t < 1; t += Time::DeltaTime() / fadeTime) {
    rewardBlocker->Alpha = Lerp(from, to, t);
    co_await NextFrame();
    if (!rewardBlocker) co_return;
  }
  SetRewardBlocker(show);
  if (onFinish) onFinish();
}

void WorldTourScreen::SetRewardBlocker(bool show) {
  rewardBlocker->Alpha = show ? 1 : 0;
  rewardBlocker->GetNode().SetActive(show);
  if (!show) showingRewards = false;
}

void WorldTourScreen::StepRewardFlow() {
  if (!currentRewardsScreen) return;
  if (std::exchange(currentRewardsOpened, true)) return currentRewardsScreen->OnScreenTap();

  const tarvocore::WorldTourReward reward = std::move(rewardQueue.front());
  rewardQueue.pop_front();
  TarvoEvent::instance()->CheckForReceivedCurrency(reward.Rewards, "Misson",
                                                   std::string(EnumName(reward.Type)));
  currentRewardsScreen->ShowRewards(reward.Rewards, {}, "WorldTour", /*apply=*/true);
}

}  // namespace tarvo
