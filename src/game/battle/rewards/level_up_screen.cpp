/*
 * Fills a popup with one card per reward, plays its intro and reveals the cards, then allows it to
 * be closed. `Init` builds the cards, `OnStart` launches `Celebrate`, and `ready` holds back
 * `CloseIfReady` until that routine is through. `Unload` destroys the cards, so that the next
 * `Init` starts from an empty list.
 */
#include "game/battle/rewards/level_up_screen.h"

#include "base/log.h"
#include "engine/anim/animator.h"
#include "engine/text/label.h"
#include "game/battle/rewards/level_rewards_audio_behaviour.h"
#include "game/battle/rewards/reward_frame.h"
#include "game/battle/widgets/status_hud.h"
#include "game/shell/screens/ui_manager.h"
#include "game/shell/transitions/generic_animation_callback.h"

namespace tarvo {
namespace {

const RegisterComponent<LevelUpScreen> REGISTRATION("LevelUpScreen");

constexpr const char* INIT_ANIMATION_TRIGGER = "Start";

// The level may be a number or a finished text; anything else gives an empty label.
std::string LevelText(const ScreenOptions& options) {
  if (const int* level = options.Find<int>(0)) return std::to_string(*level);
  const auto* text = options.Find<std::string>(0);
  return text ? *text : "";
}

}  // namespace

void LevelUpScreen::Describe(Fields& fields) {
  TarvoScreen::Describe(fields);
  fields.Required("RewardTemplate", rewardTemplate);
  fields.Required("RewardHooks", rewardHooks);
  fields.Required("LevelNumberText", levelNumberText);
  fields.Optional("InitializeAnimator", initializeAnimator);
  fields.Optional("IntroAnimator", introAnimator);
  fields.Handler("CloseIfReady", &LevelUpScreen::CloseIfReady);
}

Routine LevelUpScreen::Init(ScreenOptions options) {
  // A wrong count is only logged. Missing rewards count as zero, which hides every hook.
  if (options.Count() != 2)
    Log::Error("LevelUpScreen: Invalid reward parameters! {} options", options.Count());
  ready = false;
  levelNumberText->SetText(LevelText(options));

  const auto* rewards = options.Find<std::vector<tarvocore::Reward>>(1);
  if (!rewards) Log::Error("LevelUpScreen: Invalid level up reward data! {} options", options.Count());
  const std::size_t count = rewards ? rewards->size() : 0;
  for (std::size_t index = 0; index < rewardHooks.size(); ++index) {
    rewardHooks[index]->SetActive(index < count);
    if (index >= count) continue;
    loadedFrames.emplace_back(&RewardFrame::Create(*rewardTemplate, *rewardHooks[index]))
        ->Setup((*rewards)[index], true, false, "LevelUp");
  }
  // Tells the dealing animation's sounds how many cards there are, before `Celebrate` starts it.
  if (initializeAnimator) LevelRewardsAudioBehaviour::Limit(*initializeAnimator, count);
  co_await NextFrame();
}

void LevelUpScreen::Unload() {
  for (const auto& card : std::exchange(loadedFrames, {})) {
    if (card) card->GetNode().Destroy();
  }
  TarvoScreen::Unload();
}

void LevelUpScreen::OnStart() {
  StartRoutine(Celebrate());
  TarvoScreen::OnStart();
}

Routine LevelUpScreen::Celebrate() {
  co_await PlayAndWaitForAnimation(introAnimator, INIT_ANIMATION_TRIGGER);
  co_await PlayAndWaitForAnimation(initializeAnimator, INIT_ANIMATION_TRIGGER);

  // With no cards no callback would ever come, and the wait below would not end.
  effectFinished = loadedFrames.empty();
  for (const auto& card : loadedFrames) {
    card->PlayEffect([this, card] {
      card->ApplyReward();
      // The first card to finish ends the wait, so the popup can become ready while other cards
      // are still revealing.
      effectFinished = true;
    });
  }
  co_await Until([this] { return effectFinished; });
  if (StatusHud* statusBar = UIManager::instance()->StatusHudInstance()) statusBar->PlayReachedEffect();
  ready = true;
}

Routine LevelUpScreen::PlayAndWaitForAnimation(Handle<Animator> animator, std::string trigger) {
  if (!animator) co_return;
  animator->SetTrigger(trigger);
  const Handle<GenericAnimationCallback> relay = animator->Get<GenericAnimationCallback>();
  // Without a relay the end of the animation can't be observed, so the routine gives it a single
  // frame and goes on.
  if (!relay) {
    co_await NextFrame();
    co_return;
  }
  isAnimating = true;
  relay->onStateExit.Subscribe(this, &LevelUpScreen::OnAnimationEnded);
  co_await While([this] { return isAnimating; });
  // Both animations go through this routine, so each call drops its own subscription rather than
  // leaving it behind.
  relay->onStateExit.Unsubscribe(this);
}

void LevelUpScreen::CloseIfReady() {
  if (!ready) return;
  // The close cuts short the reveals that still run.
  for (const auto& card : loadedFrames) {
    // `ApplyReward` credits a card only once, so those whose reveal has ended are not paid again.
    card->ApplyReward();
  }
  Exit();
}

}  // namespace tarvo
