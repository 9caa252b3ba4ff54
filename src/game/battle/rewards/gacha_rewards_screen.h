#pragma once

#include "core/progression/reward.h"
#include "game/shell/screens/tarvo_screen.h"

namespace tarvo {

class AnimatedChest;
class Animator;
class Label;
class ParticlesByRarity;
class RewardFrame;

/// Each is also a trigger and a state of the chest screen's animator.
enum class GachaRewardScreenAnimState {
  Start,
  StartWaitForTap,
  Moving,
  WaitingForPress,
  ShowingReward,
  HidingReward,
  Finish,
};

/// The overlay that opens a chest and reveals its items one at a time. It takes no pointer input: its opener
/// stays the active screen and passes taps to `OnScreenTap`.
///
/// Options: the chest's template (`Handle<Node>`); optionally, whether it asks for a first tap, and whether
/// its prompt is left out.
class GachaRewardsScreen : public TarvoScreen {
 public:
  using GachaRewardScreenAnimState = tarvo::GachaRewardScreenAnimState;

  void Describe(Fields& fields) override;
  void Unload() override;

  /// Plain repeats of an id come out as one item. After the last, `onFinishEvent` runs and the screen closes.
  void ShowRewards(const std::vector<tarvocore::Reward>& rewards, std::function<void()> onFinishEvent,
                   std::string source, bool apply);
  /// Goes on from a revealed item, or hurries the running animation.
  void OnScreenTap();
  bool ConsumeTap() { return std::exchange(screenTapped, false); }
  void EndShowingRewards() { ChangeState(State::Finish); }

  GachaRewardScreenAnimState CurrentFlowState() const { return currentFlowState; }
  bool ShowingRewards() const {
    return currentFlowState != State::Start && currentFlowState != State::Finish;
  }
  bool IsWaitingForPress() const { return currentFlowState == State::WaitingForPress; }
  /// From the moment that the last item starts to come out, and before there are any.
  bool IsLastReward() const { return currentRewardIndex == rewardsToShow.size(); }
  bool FinishingAnimationRunning() const { return finishingAnimationRunning; }
  const std::string& RewardSource() const { return rewardSource; }

 protected:
  Routine Init(ScreenOptions options) override;
  void OnUpdate() override;

 private:
  using State = GachaRewardScreenAnimState;

  void Configure(const Node* gachaTemplate, bool showTapText);
  void ChangeState(State newState);
  void PoseChest();
  void TakeNextReward();
  void RevealReward();
  void Finish();
  bool HasStateFinished() const;

  Handle<Node> gachaModelHook;
  Handle<Animator> gachaEventAnimator;
  Handle<Node> rewardHook;
  Handle<RewardFrame> rewardObjectTemplate;
  float cameraFieldOfView = 40;
  Handle<Node> rewardBadgeObject;
  Handle<Label> remainingRewardsText;
  float skipTimeScale = 2;
  std::vector<Handle<ParticlesByRarity>> rarityVFX;
  Handle<Node> tapToContinueText;

  Handle<RewardFrame> rewardObject;
  Handle<AnimatedChest> instantiatedModel;
  bool applyRewards = true;
  std::function<void()> onRewardShowFinish;
  State currentFlowState = State::Start;
  bool screenTapped = false;
  std::vector<tarvocore::Reward> rewardsToShow;
  std::size_t currentRewardIndex = 0;  // The next to come out.
  bool finishingAnimationRunning = false;
  std::string rewardSource;
};

}  // namespace tarvo
