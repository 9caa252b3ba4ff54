#pragma once

#include "core/progression/reward.h"
#include "game/shell/screens/tarvo_screen.h"

namespace tarvo {

class Animator;
class Image;
class RewardFrame;

/// The popup that shows granted items side by side, a page at a time.
///
/// Options: the rewards (`std::vector<Reward>`); optionally whether to credit them, whether to show the
/// header, a `std::function<void()>` for the close, and whether to show the background (it does by default).
class RewardsSummaryScreen : public TarvoScreen {
 public:
  void Describe(Fields& fields) override;
  void Unload() override;

  /// Halves a list that does not fit, so that no last page is nearly empty.
  static std::size_t PageSize(std::size_t queued, std::size_t places);

  bool ShowingRewards() const { return showingRewards; }
  void Exposed_ExitRewards() { screenTapped = true; }

 protected:
  Routine Init(ScreenOptions options) override;

 private:
  using Rewards = std::vector<tarvocore::Reward>;

  Rewards GetShowRewards();
  Routine ShowPages();
  Routine ShowRewards(Rewards page);
  void DealCards(const Rewards& page);
  static Routine Play(Handle<Animator> animator);
  void ShowPrompt(bool show);

  Handle<RewardFrame> rewardTemplate;
  Handle<Animator> headerAnimator;
  Handle<Animator> rewardsAnimator;
  Handle<Image> background;
  Handle<Node> tapToContinueObject;
  std::vector<Handle<Node>> rewardHooks;

  std::vector<Handle<RewardFrame>> rewardInstances;  // By hook.
  RoutineHandle pages;
  bool showingRewards = false;
  bool screenTapped = false;
  std::optional<Color> backGroundOriginalColor;
  std::function<void()> onCloseCallback;
  Rewards queuedRewards;
  bool applyRewards = false;
  bool showHeader = false;
};

}  // namespace tarvo
