#pragma once

#include "core/progression/reward.h"
#include "engine/localization/localization.h"
#include "game/shell/screens/tarvo_screen.h"
#include "game/shop/wheel/fortune_wheel_client.h"

namespace tarvo {

class Animator;
class Image;
class Label;
class RankInfoComponent;
class RewardsSummaryScreen;

/// The prize wheel after a won match: it loads the scene "fortune_wheel", shows the controls that suit each
/// state of its `FortuneWheelClient`, moves the lever under the finger, shows the spins left, the refresh
/// price and the refill countdown, buys a refresh, shows the rewards and leaves. The outcome is the
/// backend's. It takes no options.
class FortuneWheelScreen : public TarvoScreen, public ParameterProvider {
 public:
  using State = FortuneWheelClient::State;

  static constexpr const char* SPINBUTTONSTATEPARAM = "TicketSpent";
  static constexpr const char* INFO_BOX_FULL_TERM = "IDS_TARVO_D01_UI_FORTUNEWHEEL_INFO_BOX_FULL";
  static constexpr const char* INFO_BOX_NOT_FULL_TERM = "IDS_TARVO_D01_UI_FORTUNEWHEEL_INFO_BOX_NOT_FULL";
  static constexpr const char* REFRESH_TERM = "IDS_TARVO_D01_UI_FORTUNEWHEEL_REFRESH";
  static constexpr const char* NOT_ENOUGH_GEMS_TERM =
      "IDS_TARVO_D01_UI_SYSTEM_POPUP_DESC_NOTENOUGHCURRENCY_GEM";
  static constexpr const char* TRY_LATER_TERM = "IDS_TARVO_D01_UI_ERROR_TRY_LATER";

  void Describe(Fields& fields) override;
  void SetInteractable(bool isActive) override;
  void Unload() override;
  std::optional<std::string> GetParameterValue(const std::string& parameter) override;

  // Called by the wheel client
  void UpdateScreen(State state);
  void UpdateSpinButtonPosition(Vec2 screenPosition);
  /// How far along the lever's track a drag from `StartSwipePosition` has gone, unclamped.
  float SpinButtonRangePosition(Vec2 screenPosition) const;
  void ResetSpinButtonPosition();
  void SetActiveSpinArrow(bool active);
  bool HitsSpinButton(Vec2 screenPosition);
  void ShakeCam();
  void UpdateSpinText();
  void ShowRewards(const std::vector<tarvocore::Reward>& rewards, bool shouldApplyRewards);
  bool ShowingRewards() const;
  void LeaveScreen();
  /// A wait for the backend has ended in vain: a message, and then the way out.
  void ShowFailure(std::string term);

  void Exposed_OnRefreshButton();
  void Exposed_OnSpinInfoButton();
  void Exposed_OnInfoButton();
  void Exposed_OnBackButton();

  /// The refill countdown, as hours of the day, minutes and seconds; a time that has passed reads zero.
  static std::string CountdownText(TimeSpan left);

  Handle<FortuneWheelClient> FortuneWheelClientRef;
  Event<State> onFortuneWheelStateChanged;
  /// When set, leaving the wheel calls it instead of closing the screen.
  std::function<void()> onLeavingScreen;
  Vec2 StartSwipePosition{0};

 protected:
  Routine Init(ScreenOptions options) override;
  void OnStart() override;
  void OnUpdate() override;
  void OnAppPause(bool paused) override;

 private:
  std::string RefillCountdown() const;
  /// The refill is due: the countdown says the boats are ready, and a closed wheel refills itself.
  void OnRefillDue();
  void ShowCountdownAsReady(bool isReady);
  void UpdateInfoBox();
  void ShowSpinInfo();
  void OnRefreshBought(bool success, const std::string& message, const std::string& currency, int cost);
  static void ResetWheelVisit();
  static void ShowTo(const Handle<Node>& node, bool shown);
  Routine LeaveAfterMessage(std::string term);

  Handle<Node> TopContainer;
  Handle<Node> SpinButton;
  Handle<Node> SpinRangeStart;
  Handle<Node> SpinRangeEnd;
  Handle<Node> SpinBackground;
  Handle<Node> BackButton;
  Handle<Node> SpinInfoContainer;
  Handle<Node> RefreshButton;
  Handle<Label> RefreshButtonText;
  Handle<Label> SpinInfoText;
  Handle<Node> RefreshInfoBox;
  Handle<Label> RefreshInfoBoxText;
  Handle<Label> RefreshTimerText;
  /// Shown in place of the countdown's caption and time once the refill is due.
  Handle<Node> RefreshTimerCaption;
  Handle<Node> RefreshReadyText;
  Handle<Node> ClosedContainer;
  Handle<Node> ClosedRefreshButton;
  Handle<Label> ClosedRefreshButtonText;
  Handle<Label> ClosedRefreshTimerText;
  Handle<RankInfoComponent> RankInfoReference;

  float camShakeMagnitude = 0.01f;
  float camShakeDuration = 0.5f;
  State lastState = State::None;
  Handle<Node> spinArrowTrack;
  bool rewardScreenRequested = false;
  Handle<RewardsSummaryScreen> rewardSummaryScreen;
  bool isLeaving = false;
  /// The refill time of the closed wheel that was last refreshed for free, so that a wheel which the server
  /// has not yet refilled is asked for once only.
  std::optional<DateTime> freeRefreshFor;
};

}  // namespace tarvo
