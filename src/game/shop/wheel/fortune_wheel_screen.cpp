/*
 * Puts the prize wheel's interface over its 3D scene: it loads the scene, finds the client there
 * and ties the two together. From then on the client owns the state machine; UpdateScreen turns a
 * state into visible controls, while the lever methods turn a finger's position into a share of
 * the track. Prices, spins left and the countdown are read from the player's wheel context, which
 * can be empty, so readers check it first. Paid and free refreshes both end in the client's
 * Refresh, and failures and the back button lead to the client's Exit state or, without a usable
 * client, straight to LeaveScreen.
 */
#include "game/shop/wheel/fortune_wheel_screen.h"

#include "engine/anim/animator.h"
#include "engine/render/camera.h"
#include "engine/scene/scene.h"
#include "engine/text/label.h"
#include "engine/ui/rect_transform.h"
#include "game/backend/player/fortune_wheel.h"
#include "game/backend/player/play_fab_user_data.h"
#include "game/battle/results/rank_info_component.h"
#include "game/battle/rewards/rewards_summary_screen.h"
#include "game/content/audio/audio_manager.h"
#include "game/content/resource_constants.h"
#include "game/shell/guidance/tutorial_state.h"
#include "game/shell/network/time_manager.h"
#include "game/shell/popups/button_action.h"
#include "game/shell/screens/ui_manager.h"
#include "game/shell/utils/tarvo_utils.h"

namespace tarvo {
namespace {

using State = FortuneWheelScreen::State;

const RegisterComponent<FortuneWheelScreen> REGISTRATION("FortuneWheelScreen");

constexpr const char* SCENE_NAME = "fortune_wheel";
constexpr const char* ARROW_TRACK_NAME = "spinArrowTrack";
constexpr const char* YES_TERM = "IDS_TARVO_D01_UI_SYSTEMS_BTN_YES";
constexpr const char* NO_TERM = "IDS_TARVO_D01_UI_SYSTEMS_BTN_NO";
constexpr const char* OK_TERM = "IDS_TARVO_D01_UI_SYSTEMS_BTN_OK";
/// How long after its refill time the closed wheel asks for new boats, so that the server's clock has
/// surely passed it too.
constexpr TimeSpan FREE_REFRESH_MARGIN = std::chrono::seconds(1);

// Looked up afresh on each call rather than kept. Its fortuneWheelContext is empty when there is
// no wheel, so test it before reading through it.
FortuneWheel& Wheel() {
  return PlayFabUserData::instance()->FortuneWheel();
}

Vec2 AnchoredOf(const Handle<Node>& node) {
  return node->Get<RectTransform>()->AnchoredPosition();
}

// The lever's track is measured in the same screen coordinates as the finger. Without a UI camera
// the node's own x serves as the screen x.
float ScreenXOf(const Handle<Node>& node) {
  const Camera* camera = UIManager::UICamera();
  return camera ? camera->WorldToScreenPoint(node->Position()).x : node->Position().x;
}

}  // namespace

// The rest of the code uses the required fields without a check, but tests the optional ones
// before touching them. Making a required field optional therefore means adding checks wherever it
// is used.
void FortuneWheelScreen::Describe(Fields& fields) {
  TarvoScreen::Describe(fields);
  fields.Required("TopContainer", TopContainer);
  fields.Required("SpinButton", SpinButton);
  fields.Required("SpinRangeStart", SpinRangeStart);
  fields.Required("SpinRangeEnd", SpinRangeEnd);
  fields.Required("SpinBackground", SpinBackground);
  fields.Required("BackButton", BackButton);
  fields.Required("SpinInfoContainer", SpinInfoContainer);
  fields.Required("RefreshButton", RefreshButton);
  fields.Required("RefreshButtonText", RefreshButtonText);
  fields.Required("SpinInfoText", SpinInfoText);
  fields.Required("RefreshInfoBox", RefreshInfoBox);
  fields.Required("RefreshInfoBoxText", RefreshInfoBoxText);
  fields.Optional("RefreshTimerText", RefreshTimerText);
  fields.Optional("RefreshTimerCaption", RefreshTimerCaption);
  fields.Optional("RefreshReadyText", RefreshReadyText);
  fields.Required("ClosedContainer", ClosedContainer);
  fields.Required("ClosedRefreshButton", ClosedRefreshButton);
  fields.Required("ClosedRefreshButtonText", ClosedRefreshButtonText);
  fields.Optional("ClosedRefreshTimerText", ClosedRefreshTimerText);
  fields.Optional("RankInfoReference", RankInfoReference);
  fields.Handler("Exposed_OnRefreshButton", &FortuneWheelScreen::Exposed_OnRefreshButton);
  fields.Handler("Exposed_OnSpinInfoButton", &FortuneWheelScreen::Exposed_OnSpinInfoButton);
  fields.Handler("Exposed_OnInfoButton", &FortuneWheelScreen::Exposed_OnInfoButton);
  fields.Handler("Exposed_OnBackButton", &FortuneWheelScreen::Exposed_OnBackButton);
}

// Clears what an earlier visit may have left in the members before anything is loaded. The
// free-refresh mark and the leaving flag matter most: left set, they would block the next free
// refresh and the next exit.
Routine FortuneWheelScreen::Init(ScreenOptions) {
  isLeaving = false;
  freeRefreshFor.reset();
  lastState = State::None;
  rewardScreenRequested = false;
  rewardSummaryScreen = nullptr;
  // Stays hidden during loading; UpdateScreen shows it again in WaitRefresh and WaitSpin.
  BackButton->SetActive(false);
  if (RankInfoReference) RankInfoReference->SetupRankInfo(std::nullopt, false);
  spinArrowTrack = SpinButton->Find(ARROW_TRACK_NAME);

  // The first client found under the scene's roots wins. It must learn of its screen here, before
  // NeedsLoadingScreen runs, because without a hosting screen it only builds its boats.
  const auto onLoaded = [this] {
    for (Node* root : Scene::Roots()) {
      if (auto* client = root->GetInChildren<FortuneWheelClient>()) {
        FortuneWheelClientRef = client;
        client->SetFortuneWheelScreen(*this);
        break;
      }
    }
  };
  co_await LoadScene(SCENE_NAME, onLoaded);
  // A scene without a client is not an error yet: loading goes on, and OnStart then shows the
  // message and leaves.
  if (FortuneWheelClientRef)
    co_await FortuneWheelClientRef->StartRoutine(FortuneWheelClientRef->NeedsLoadingScreen());

  AudioManager::instance()->LoadBanksInBundle(ResourceConstants::FORTUNE_WHEEL_EXTRA_ASSET_BUNDLE);
  // Waits for all banks that are loading, not just those asked for above, before the music is
  // requested.
  co_await While([] { return AudioManager::instance()->AnyBanksLoading(); });
  co_await AudioManager::instance()->LoadMusic(ResourceConstants::MAIN_MENU_MUSIC,
                                               ResourceConstants::MENU_MUSIC_ASSET_BUNDLE);
}

void FortuneWheelScreen::OnStart() {
  if (!FortuneWheelClientRef) {
    // May begin before the screen is fully up, since the routine itself waits for the Update state
    // before it opens the popup.
    StartRoutine(LeaveAfterMessage(TRY_LATER_TERM));
  } else {
    FortuneWheelClientRef->StartWheelSpin();
  }
  TarvoScreen::OnStart();
}

void FortuneWheelScreen::Unload() {
  // During a tutorial the visit is also reset here, so the wheel is dropped even when the screen
  // is unloaded without passing through LeaveScreen.
  if (TutorialState::instance() && TutorialState::instance()->IsRunningTutorial()) ResetWheelVisit();
  AudioManager::instance()->UnloadBanksInBundle(ResourceConstants::FORTUNE_WHEEL_EXTRA_ASSET_BUNDLE);
  TarvoScreen::Unload();
}

// Redraws the controls for the client's present state first, so they are up to date when the base
// class changes whether they respond.
void FortuneWheelScreen::SetInteractable(bool isActive) {
  if (FortuneWheelClientRef) UpdateScreen(FortuneWheelClientRef->CurrentState());
  TarvoScreen::SetInteractable(isActive);
}

// Supplies the values that translated texts name. A known parameter without a wheel gives an empty
// string, whereas an unknown one gives nullopt, which tells the caller that this screen has no
// such value.
std::optional<std::string> FortuneWheelScreen::GetParameterValue(const std::string& parameter) {
  const auto& context = Wheel().fortuneWheelContext;
  if (parameter == "PRICE") return context ? std::to_string(context->RefreshCost) : "";
  if (parameter == "SPINS") {
    return context ? std::to_string(std::ssize(context->Boxes) - context->SpinConsumed) : "";
  }
  if (parameter == "TIMER") return RefillCountdown();
  return std::nullopt;
}

// The view of each state

void FortuneWheelScreen::ShowTo(const Handle<Node>& node, bool shown) {
  if (node) node->SetActive(shown);
}

// The main tutorial keeps the spin counter hidden, so states that show it go through here instead
// of calling ShowTo directly.
void FortuneWheelScreen::ShowSpinInfo() {
  ShowTo(SpinInfoContainer, !TutorialState::IsInMainTutorial());
}

void FortuneWheelScreen::UpdateScreen(State state) {
  // Runs once per change of state, while the switch below runs on every call. The lever is put
  // back only on entering WaitSpin, so a redraw in the same state doesn't move it.
  if (state != lastState) {
    if (state == State::WaitSpin) ResetSpinButtonPosition();
    onFortuneWheelStateChanged(state);
    lastState = state;
  }
  const auto& context = Wheel().fortuneWheelContext;
  const std::string price = context ? std::to_string(context->RefreshCost) : "";
  Animator* lever = SpinButton->Get<Animator>();
  switch (state) {
    // The closed wheel: the normal controls give way to the closed container, which has its own
    // refresh button and price.
    case State::WaitRefresh:
      for (const auto& node : {TopContainer, SpinInfoContainer, RefreshButton, SpinButton, SpinBackground}) {
        ShowTo(node, false);
      }
      ShowTo(ClosedContainer, true);
      ShowTo(BackButton, true);
      ClosedRefreshButtonText->SetText(price);
      SetActiveSpinArrow(false);
      break;
    case State::WaitSpin:
      ShowTo(TopContainer, true);
      ShowTo(ClosedContainer, false);
      for (const auto& node : {BackButton, RefreshButton, SpinButton, SpinBackground}) {
        ShowTo(node, true);
      }
      SetActiveSpinArrow(true);
      RefreshButtonText->SetText(price);
      if (lever) lever->SetBool(SPINBUTTONSTATEPARAM, false);
      ShowSpinInfo();
      SpinInfoText->GetNode().SetActive(true);
      // Every redraw in WaitSpin closes the info box, so a box the player has opened doesn't
      // outlast one.
      RefreshInfoBox->SetActive(false);
      UpdateSpinText();
      break;
    // The lever itself is neither shown nor hidden here; it stays as WaitSpin left it and its
    // animator shows that it has been pulled. The back and refresh buttons go, so neither can be
    // pressed during a spin.
    case State::Spin:
      ShowTo(TopContainer, true);
      ShowSpinInfo();
      for (const auto& node : {ClosedContainer, BackButton, RefreshButton, SpinBackground}) {
        ShowTo(node, false);
      }
      SetActiveSpinArrow(false);
      if (lever) lever->SetBool(SPINBUTTONSTATEPARAM, true);
      break;
    case State::WaitOpenBowl:
    case State::OpenBowl:
    case State::Refresh:
    case State::Exit:
      for (const auto& node : {TopContainer, SpinInfoContainer, ClosedContainer, BackButton, RefreshButton,
                               SpinButton, SpinBackground}) {
        ShowTo(node, false);
      }
      if (state == State::Exit) SetActiveSpinArrow(false);
      break;
    // These states keep the view they came from. During SpinDrag, for instance, the lever and its
    // track must stay visible under the finger.
    case State::None:
    case State::SpinDrag:
    case State::WaitExit:
      break;
  }
}

// The lever

float FortuneWheelScreen::SpinButtonRangePosition(Vec2 screenPosition) const {
  // Measured on each call from the two end nodes, so it follows the present layout.
  const float track = ScreenXOf(SpinRangeEnd) - ScreenXOf(SpinRangeStart);
  // The share is counted from where the press began, not from the track's start. With the track
  // from 200 to 600, a press at 230 and the finger now at 430 give (430 - 230) / 400 = 0.5. The
  // result isn't clamped: it is negative for a pull backwards and above 1 beyond the end. A track
  // of no length gives 0 instead of dividing by zero.
  return track != 0 ? (screenPosition.x - StartSwipePosition.x) / track : 0;
}

// Clamps the share so that the lever stops at the ends of its track, then places it between their
// anchored positions. With ends at x 0 and 300, a share of 0.5 puts it at 150, and 1.4 puts it at
// 300.
void FortuneWheelScreen::UpdateSpinButtonPosition(Vec2 screenPosition) {
  const float t = std::clamp(SpinButtonRangePosition(screenPosition), 0.0f, 1.0f);
  const Vec2 start = AnchoredOf(SpinRangeStart);
  SpinButton->Get<RectTransform>()->SetAnchoredPosition(start + t * (AnchoredOf(SpinRangeEnd) - start));
}

void FortuneWheelScreen::ResetSpinButtonPosition() {
  SpinButton->Get<RectTransform>()->SetAnchoredPosition(AnchoredOf(SpinRangeStart));
  SetActiveSpinArrow(true);
}

// Ignores its argument, so the lever returns to the start on either value. The arrow is left as it
// is.
void FortuneWheelScreen::OnAppPause(bool) {
  SpinButton->Get<RectTransform>()->SetAnchoredPosition(AnchoredOf(SpinRangeStart));
}

void FortuneWheelScreen::SetActiveSpinArrow(bool active) {
  ShowTo(spinArrowTrack, active);
}

// Compares the position with nothing: every press counts as taking hold of the lever. It records
// the point from which SpinButtonRangePosition measures, so it has to run before a pull is read.
bool FortuneWheelScreen::HitsSpinButton(Vec2 screenPosition) {
  StartSwipePosition = screenPosition;
  SetActiveSpinArrow(false);
  return true;
}

void FortuneWheelScreen::ShakeCam() {
  if (!FortuneWheelClientRef || !FortuneWheelClientRef->MainCamera()) return;
  StartRoutine(TarvoUtils::ShakeRoutine(*FortuneWheelClientRef->MainCamera(), camShakeDuration,
                                        camShakeMagnitude, true));
}

// Spins, the countdown and the info box

void FortuneWheelScreen::UpdateSpinText() {
  const auto& context = Wheel().fortuneWheelContext;
  const auto boxes = context ? std::ssize(context->Boxes) : 0;
  // With 8 boxes and a SpinIndex of 3 the text is "5". The floor of 0 covers a missing wheel or an
  // index past the last box.
  SpinInfoText->SetText(fmt::format("{0}", std::max<std::ptrdiff_t>(boxes - Wheel().SpinIndex, 0)));
  RefreshInfoBox->SetActive(false);
}

std::string FortuneWheelScreen::CountdownText(TimeSpan left) {
  using namespace std::chrono;
  // A time already past reads as 00:00:00. Fractions are cut off, so 59.9 seconds read as
  // 00:00:59, and 90 minutes and 5 seconds as 01:30:05.
  const auto span = std::max(left, TimeSpan::zero());
  // The units are written out in full because each variable hides the unit of the same name from
  // its own initializer onwards.
  const auto hours = duration_cast<std::chrono::hours>(span).count() % 24;
  const auto minutes = duration_cast<std::chrono::minutes>(span).count() % 60;
  const auto seconds = duration_cast<std::chrono::seconds>(span).count() % 60;
  return fmt::format("{0:02}:{1:02}:{2:02}", hours, minutes, seconds);
}

// Counts against the server's clock, so a wrongly set device clock doesn't shift it.
std::string FortuneWheelScreen::RefillCountdown() const {
  const auto& context = Wheel().fortuneWheelContext;
  if (!context) return {};
  return CountdownText(context->FutureRefresh - TimeManager::instance()->ServerUtcNow());
}

void FortuneWheelScreen::OnUpdate() {
  // Once a visit has ended its wheel is gone, also while a tutorial keeps the screen.
  if (!Wheel().fortuneWheelContext) return;
  const std::string countdown = RefillCountdown();
  if (RefreshTimerText) RefreshTimerText->SetText(countdown);
  if (ClosedRefreshTimerText && ClosedRefreshTimerText->GetNode().IsActiveInHierarchy()) {
    ClosedRefreshTimerText->SetText(countdown);
  }
  const TimeSpan left = Wheel().fortuneWheelContext->FutureRefresh - TimeManager::instance()->ServerUtcNow();
  // The countdown shows whole seconds, and the server's clock is only known to within a little: under a
  // second left reads as ready rather than as 00:00:00.
  ShowCountdownAsReady(left < std::chrono::seconds(1));
  // With 0.4 seconds left the timer already reads as ready, but nothing is fetched until a full
  // second past the refill time.
  if (left <= -FREE_REFRESH_MARGIN) OnRefillDue();
  UpdateInfoBox();
}

// Without a ready label the timer and its caption are left alone, and the countdown simply rests
// at 00:00:00.
void FortuneWheelScreen::ShowCountdownAsReady(bool isReady) {
  if (!RefreshReadyText) return;
  ShowTo(RefreshReadyText, isReady);
  ShowTo(RefreshTimerCaption, !isReady);
  if (RefreshTimerText) RefreshTimerText->GetNode().SetActive(!isReady);
}

void FortuneWheelScreen::OnRefillDue() {
  // A refill that falls due in another state isn't marked as used, so it still takes effect once
  // the client reaches WaitRefresh.
  if (!FortuneWheelClientRef || FortuneWheelClientRef->CurrentState() != State::WaitRefresh) return;
  // Relies on OnUpdate having checked that there is a wheel.
  const DateTime due = Wheel().fortuneWheelContext->FutureRefresh;
  // OnUpdate calls this on every frame once the time has passed. Remembering the refill time
  // limits it to one request for each, even if the wheel that comes back carries the same time.
  if (freeRefreshFor == due) return;
  freeRefreshFor = due;
  // The same steps as a bought refresh, without the price: the server draws the new wheel.
  FortuneWheelClientRef->Refresh();
}

void FortuneWheelScreen::UpdateInfoBox() {
  if (!RefreshInfoBox->IsActiveSelf()) return;
  // Before the first spin the wheel counts as full; from a SpinIndex of 1 on, the other text is
  // used.
  const char* term = Wheel().SpinIndex <= 0 ? INFO_BOX_FULL_TERM : INFO_BOX_NOT_FULL_TERM;
  RefreshInfoBoxText->SetText(Localization::Translate(term, this));
}

void FortuneWheelScreen::Exposed_OnSpinInfoButton() {
  // Toggled before the text is set, because UpdateInfoBox skips a hidden box.
  RefreshInfoBox->SetActive(!RefreshInfoBox->IsActiveSelf());
  UpdateInfoBox();
}

void FortuneWheelScreen::Exposed_OnInfoButton() {
  const auto& context = Wheel().fortuneWheelContext;
  if (!context || context->GachaDefinitions.empty()) return;
  UIManager::instance()->ShowScreen(ScreenNames::FortuneWheelBoatInfo);
}

void FortuneWheelScreen::Exposed_OnBackButton() {
  // With a client, leaving goes through its Exit state, which also hides the controls.
  if (FortuneWheelClientRef) {
    FortuneWheelClientRef->SetState(State::Exit);
  } else {
    LeaveScreen();
  }
}

// A bought refresh

void FortuneWheelScreen::Exposed_OnRefreshButton() {
  const auto& context = Wheel().fortuneWheelContext;
  if (!context) return;
  // Copies, because the context may be replaced or emptied while the popup is open or the purchase
  // is under way. What is deducted is then the price read when the button was pressed.
  const std::string currency = context->RefreshCurrency;
  const int cost = context->RefreshCost;
  // The player's answer and the backend's reply both come later, and both callbacks use this
  // screen, so each is bound to its lifetime.
  const auto buy = WhileAlive(this, [this, currency, cost] {
    Wheel().PurchaseRefresh(
        WhileAlive(this, [this, currency, cost](bool success, const std::string& message) {
          OnRefreshBought(success, message, currency, cost);
        }));
  });
  UIManager::instance()->ShowGenericPopup({.Title = "",
                                           .Message = Localization::Translate(REFRESH_TERM, this),
                                           .CurrencyKey = currency,
                                           .Accept = ButtonAction{YES_TERM, buy},
                                           .Cancel = ButtonAction{NO_TERM}});
}

void FortuneWheelScreen::OnRefreshBought(bool success, const std::string& message,
                                         const std::string& currency, int cost) {
  if (!success) {
    // Only a shortage of currency has its own message; any other failure asks the player to try
    // later. Neither changes the balance or the wheel.
    const bool isShort = message == tarvocore::FortuneWheelPurchaseReturn::INSUFFICIENT_CURRENCY;
    UIManager::instance()->ShowGenericPopup({.Title = "",
                                             .Message = isShort ? NOT_ENOUGH_GEMS_TERM : TRY_LATER_TERM,
                                             .Accept = ButtonAction{OK_TERM}});
    return;
  }
  // Brings the local balance into line with the purchase: a cost of 50 adds -50. With no currency
  // named, nothing is deducted, but the wheel is still refreshed.
  if (!currency.empty()) PlayFabUserData::instance()->AddAmountOfCurrency(currency, -cost, true);
  if (FortuneWheelClientRef) FortuneWheelClientRef->Refresh();
}

// Rewards and leaving

void FortuneWheelScreen::ShowRewards(const std::vector<tarvocore::Reward>& rewards, bool shouldApplyRewards) {
  // Set before the request because the summary screen arrives through a callback. Until then
  // ShowingRewards would otherwise answer from an old or null pointer and report that the rewards
  // are over.
  rewardScreenRequested = true;
  UIManager::instance()->ShowScreen(ScreenNames::RewardSummary, {rewards, shouldApplyRewards},
                                    WhileAlive(this, [this](TarvoScreen& summary) {
                                      // Null if the screen is of another type, in which case
                                      // ShowingRewards answers false.
                                      rewardSummaryScreen = dynamic_cast<RewardsSummaryScreen*>(&summary);
                                      rewardScreenRequested = false;
                                    }));
}

bool FortuneWheelScreen::ShowingRewards() const {
  if (rewardScreenRequested) return true;
  return rewardSummaryScreen && rewardSummaryScreen->ShowingRewards();
}

void FortuneWheelScreen::ResetWheelVisit() {
  Wheel().Refresh();
}

// The visit is reset on every path, before anything else. A set onLeavingScreen then takes over
// entirely: the screen doesn't exit and keeps its client. Otherwise the first call exits and later
// ones stop at the isLeaving flag.
void FortuneWheelScreen::LeaveScreen() {
  ResetWheelVisit();
  // A copy: the step that waits for this takes itself off.
  if (const auto leaving = onLeavingScreen) return leaving();
  if (std::exchange(isLeaving, true)) return;
  // Dropped before Exit so that later calls on this screen no longer reach into the scene.
  FortuneWheelClientRef = nullptr;
  Exit();
}

void FortuneWheelScreen::ShowFailure(std::string term) {
  StartRoutine(LeaveAfterMessage(std::move(term)));
}

// Takes the term by value, since the routine goes on running after its caller has returned. The
// popup waits for the Update state, and the screen leaves only after the popup is done.
Routine FortuneWheelScreen::LeaveAfterMessage(std::string term) {
  co_await Until([this] { return CurrentState() == ScreenState::Update; });
  const PopupRequest message{.Title = "", .Message = term, .Accept = ButtonAction{OK_TERM}};
  co_await UIManager::RunGenericPopup(message);
  // A client still in None is passed over, and the screen leaves directly.
  if (FortuneWheelClientRef && FortuneWheelClientRef->CurrentState() != State::None) {
    FortuneWheelClientRef->SetState(State::Exit);
  } else {
    LeaveScreen();
  }
}

}  // namespace tarvo
