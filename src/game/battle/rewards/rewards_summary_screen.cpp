/*
 * Pages through a list of rewards on a fixed set of hooks. Init reads the options, groups the
 * rewards into a queue and starts ShowPages, which takes page after page off the queue and, when
 * it is empty, closes the screen and runs the callback. Within a page, ShowRewards deals the
 * cards, plays the animations, credits the rewards if asked to and waits for a tap. The tap comes
 * in through Exposed_ExitRewards, and screenTapped carries it to the waiting routine.
 */
#include "game/battle/rewards/rewards_summary_screen.h"

#include "base/log.h"
#include "engine/anim/animator.h"
#include "engine/ui/image.h"
#include "game/battle/rewards/level_rewards_audio_behaviour.h"
#include "game/battle/rewards/reward_frame.h"
#include "game/shell/screens/ui_manager.h"

namespace tarvo {
namespace {

const RegisterComponent<RewardsSummaryScreen> REGISTRATION("RewardsSummaryScreen");

constexpr const char* INIT_ANIMATION_TRIGGER = "Start";
constexpr const char* RESET_ANIMATION_TRIGGER = "Reset";

}  // namespace

void RewardsSummaryScreen::Describe(Fields& fields) {
  TarvoScreen::Describe(fields);
  fields.Required("RewardTemplate", rewardTemplate);
  fields.Optional("HeaderAnimator", headerAnimator);
  fields.Required("RewardsAnimator", rewardsAnimator);
  fields.Optional("BackgroundImage", background);
  fields.Optional("TapToContinueObject", tapToContinueObject);
  fields.Required("RewardHooks", rewardHooks);
  fields.Handler("Exposed_ExitRewards", &RewardsSummaryScreen::Exposed_ExitRewards);
}

Routine RewardsSummaryScreen::Init(ScreenOptions options) {
  // The pages of an earlier opening may still be waiting for a tap, and must not go on with the
  // queue that is filled below.
  pages.Stop();
  ShowPrompt(false);
  const auto* rewards = options.Find<Rewards>(0);
  if (!rewards) Log::Error("Reward Summary Screen: No list of rewards given");
  queuedRewards = rewards ? tarvocore::Reward::GroupRewards(*rewards) : Rewards();
  applyRewards = options.GetOr(1, false);
  showHeader = options.GetOr(2, false);
  const auto* onClose = options.Find<std::function<void()>>(3);
  onCloseCallback = onClose ? *onClose : nullptr;

  if (headerAnimator) headerAnimator->GetNode().SetActive(false);
  if (background) {
    // Remembered once, so that an alpha set to 0 below is not taken for the original on a later
    // opening.
    if (!backGroundOriginalColor) backGroundOriginalColor = background->GetColor();
    background->SetAlpha(options.GetOr(4, true) ? backGroundOriginalColor->a : 0);
  }

  co_await NextFrame();
  // Runs as a routine of its own, so that Init can end without waiting for the player's taps.
  pages = StartRoutine(ShowPages());
}

void RewardsSummaryScreen::Unload() {
  showingRewards = false;
  if (background && backGroundOriginalColor) background->SetColor(*backGroundOriginalColor);
  for (const auto& card : std::exchange(rewardInstances, {})) {
    if (card) card->GetNode().Destroy();
  }
  TarvoScreen::Unload();
}

std::size_t RewardsSummaryScreen::PageSize(std::size_t queued, std::size_t places) {
  // With 5 places, 7 rewards give pages of 4 and 3 instead of 5 and 2. For 12, half would be 6, so
  // the first page is cut to 5, and the other 7 follow as 4 and 3.
  return queued <= places ? queued : std::min((queued + 1) / 2, places);
}

RewardsSummaryScreen::Rewards RewardsSummaryScreen::GetShowRewards() {
  const auto end = queuedRewards.begin() + PageSize(queuedRewards.size(), rewardHooks.size());
  Rewards page(queuedRewards.begin(), end);
  queuedRewards.erase(queuedRewards.begin(), end);
  return page;
}

Routine RewardsSummaryScreen::ShowPages() {
  showingRewards = true;
  co_await ShowRewards(GetShowRewards());
  while (!queuedRewards.empty()) {
    rewardsAnimator->SetTrigger(RESET_ANIMATION_TRIGGER);
    co_await NextFrame();
    co_await ShowRewards(GetShowRewards());
  }
  showingRewards = false;
  Exit();
  // Last, so that it may open this screen again.
  if (const auto callback = std::exchange(onCloseCallback, {})) callback();
}

Routine RewardsSummaryScreen::ShowRewards(Rewards page) {
  ShowPrompt(false);
  DealCards(page);

  if (showHeader && headerAnimator) {
    headerAnimator->GetNode().SetActive(true);
    co_await Play(headerAnimator);
    headerAnimator->GetNode().SetActive(false);
  }
  LevelRewardsAudioBehaviour::Limit(*rewardsAnimator, page.size());
  co_await Play(rewardsAnimator);

  for (std::size_t index = 0; applyRewards && index < page.size(); ++index) {
    rewardInstances[index]->ApplyReward();
    rewardInstances[index]->PlayEffect();
  }
  // Crediting may bring up unlock screens, and the prompt waits until they are gone.
  co_await While([] { return UIManager::instance()->IsShowingUnlockScreens(); });

  // Cleared just before the wait, so a tap made during the animations does not skip the page.
  screenTapped = false;
  ShowPrompt(true);
  co_await Until([this] { return screenTapped; });
  for (const auto& card : rewardInstances) {
    card->GetNode().SetActive(false);
  }
}

void RewardsSummaryScreen::DealCards(const Rewards& page) {
  for (std::size_t index = 0; index < rewardHooks.size(); ++index) {
    Node& hook = *rewardHooks[index];
    hook.SetActive(index < page.size());
    if (index >= page.size()) continue;

    hook.SetLocalScale(Vec3(1));
    // Hooks are visited in order, so a lacking card is the next in the list: with 3 cards, index 3
    // creates the fourth. Later pages reuse the cards.
    if (index == rewardInstances.size())
      rewardInstances.emplace_back(&RewardFrame::Create(*rewardTemplate, hook));
    rewardInstances[index]->GetNode().SetActive(true);
    rewardInstances[index]->Setup(page[index], false, false, "ShopOrBowl");
  }
}

Routine RewardsSummaryScreen::Play(Handle<Animator> animator) {
  animator->SetTrigger(INIT_ANIMATION_TRIGGER);
  // The state is named like its trigger.
  co_await Until([&] { return animator->HasFinished(INIT_ANIMATION_TRIGGER); });
}

void RewardsSummaryScreen::ShowPrompt(bool show) {
  if (tapToContinueObject) tapToContinueObject->SetActive(show);
}

}  // namespace tarvo
