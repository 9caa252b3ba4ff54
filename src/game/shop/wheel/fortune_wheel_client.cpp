/*
 * Runs the prize-wheel scene, from building the boats to the spin, the opening of the winning boat
 * and the refresh. Update drives it: once the wheel's context has arrived it builds the boats,
 * then on each frame it reads the touch, steps the chef and calls the update method of the current
 * state. SetState does the work of entering a state and informs the screen, so states must be
 * changed through it. The backend's SpinDice decides which boat wins; the lever affects only the
 * number of laps. Apart from the building, nothing runs until SetFortuneWheelScreen has been
 * called.
 */
#include "game/shop/wheel/fortune_wheel_client.h"

#include <cmath>
#include <numbers>

#include "engine/anim/animator.h"
#include "engine/anim/clip.h"
#include "engine/input/input.h"
#include "engine/scene/layers.h"
#include "game/backend/analytics/tarvo_event.h"
#include "game/backend/player/fortune_wheel.h"
#include "game/backend/player/play_fab_user_data.h"
#include "game/battle/effects/texture_scrolling.h"
#include "game/content/audio/audio_manager.h"
#include "game/content/resource_constants.h"
#include "game/shell/network/connectivity_manager.h"
#include "game/shell/screens/ui_manager.h"
#include "game/shop/wheel/fortune_wheel_boat.h"
#include "game/shop/wheel/fortune_wheel_screen.h"
#include "game/shop/wheel/path_controller.h"

namespace tarvo {
namespace {

using State = FortuneWheelClient::State;
using InputState = FortuneWheelClient::InputState;

const RegisterComponent<FortuneWheelClient> REGISTRATION("FortuneWheelClient");

constexpr const char* CHEF_LAYER = "Characters";
constexpr const char* CHEF_ENTRY_STATE = "Entry1";
constexpr const char* CHEF_ENTER_INTRO = "enter_intro_loop";
constexpr const char* CHEF_EXIT_INTRO = "exit_intro_loop";
constexpr const char* CHEF_ALTERNATIVE = "enter_alternative";
constexpr float CHEF_FIRST_DELAY = 1;
constexpr float CLOSE_EMPTY_WHEEL_DELAY = 2;
constexpr float REFRESH_CLOSE_DELAY = 1;
constexpr float IDLE_EASE_SECONDS = 1;
constexpr const char* SPIN_START_SOUND = "event:/UI/UI_Item_Place";
constexpr const char* GACHA_SOURCE = "FortuneWheel";
constexpr const char* CURRENCY_SOURCE = "OsmerBoat";
constexpr const char* FAILED_TERM = "IDS_TARVO_D01_UI_FORTUNEWHEEL_FAILED";
constexpr const char* BROKEN_WHEEL_TERM = "IDS_TARVO_D01_UI_FORTUNEWHEEL_BROKEN";

/// Rises smoothly from 0 to 1.
float Ease(float share) {
  // At half the time the value is 0.5, and 0.5 is also its average over the whole ramp; PlanSpin
  // relies on that average. The clamp holds late frames at 1.
  return 0.5f - 0.5f * std::cos(std::numbers::pi_v<float> * std::clamp(share, 0.0f, 1.0f));
}

float ShareOf(float now, float from, float to) {
  // An empty span counts as finished, which avoids a division by zero when a ramp has no length.
  // The result may lie outside 0 to 1; Ease clamps it.
  return to > from ? (now - from) / (to - from) : 1;
}

float ClipLength(const std::shared_ptr<Clip>& clip) {
  // A missing clip has length 0, so the step that waits for it follows without delay.
  return clip ? clip->Length() : 0;
}

}  // namespace

void FortuneWheelClient::Describe(Fields& fields) {
  fields.Required("mainCamera", mainCamera);
  fields.Optional("zoomCamera", zoomCamera);
  fields.Required("fortuneBoat", fortuneBoat);
  fields.Optional("waterTrack", waterTrack);
  fields.Optional("waterRim", waterRim);
  fields.Optional("chefCharacter", chefCharacter);
  fields.Required("doorAnimator", doorAnimator);
  fields.Optional("doorClosingAnimationClip", doorClosingAnimationClip);
  fields.Optional("doorOpeningAnimationClip", doorOpeningAnimationClip);
  fields.Optional("boatsIdleSpeed", boatsIdleSpeed);
  fields.Optional("spinTime", spinTime);
  fields.Optional("spinSpeedUpTime", spinSpeedUpTime);
  fields.Optional("spinSpeedDownTime", spinSpeedDownTime);
  fields.Optional("spinButtonOk", spinButtonOk);
  fields.Optional("spinMaxCount", spinMaxCount);
  fields.Optional("spinMaxCountTime", spinMaxCountTime);
  fields.Optional("chefAnimationTime", chefAnimationTime);
  fields.Optional("waterTrackSpeedMultiplier", waterTrackSpeedMultiplier);
  fields.Optional("waterRimSpeedMultiplier", waterRimSpeedMultiplier);
  fields.Optional("boatSideShift", boatSideShift);
  fields.Optional("allowSpin", allowSpin);
}

FortuneWheel& FortuneWheelClient::Wheel() const {
  return PlayFabUserData::instance()->FortuneWheel();
}

float FortuneWheelClient::Now() {
  return static_cast<float>(Time::Elapsed());
}

void FortuneWheelClient::SetFortuneWheelScreen(FortuneWheelScreen& screen) {
  FortuneWheelScreenHost = screen;
}

// Turns the time of the pull into laps: the quicker the pull, the more laps. With maxCount 4 and
// maxCountTime 0.5, a pull of 0.5 seconds gives 4.5, so 4 laps; 1.25 seconds give 3; 2 seconds
// give 1.5, so 1. The clamp catches the rest, such as 0.2 seconds, which comes to 5.1. maxCount
// must be above 1 and maxCountTime above 0, since the divisor is built from them.
int FortuneWheelClient::SpinCountFor(float seconds, int maxCount, float maxCountTime) {
  const float m = static_cast<float>(maxCount);
  const float laps = m + 0.5f + ((seconds - maxCountTime) / (maxCountTime * m - maxCountTime)) * (1 - m);
  return std::clamp(static_cast<int>(std::floor(laps)), 1, maxCount);
}

// Works out the top speed that brings a boat from its position to HotSpot in exactly spinTime. The
// two ramp shares together must leave room within the spin.
FortuneWheelClient::SpinPlan FortuneWheelClient::PlanSpin(float position, int laps, float startSpeed) const {
  const float t = spinTime;
  const float u = t * spinSpeedUpTime;
  const float d = t * spinSpeedDownTime;
  // Rounds to a whole lap, so that adding HotSpot ends the way at the hot spot. From position 3.2
  // with 2 laps, floor(5.7) gives 5 and the boat travels 1.8 plus HotSpot; from 3.7 it is 6, and
  // 2.3 plus HotSpot.
  const float arrival = std::floor(position + static_cast<float>(laps) + 0.5f);
  const float distance = arrival + HotSpot - position;
  // Each ramp covers its time multiplied by the average of its two end speeds. The part owed to
  // the start speed is taken off the distance, and the rest is divided by the time weighted for
  // the top speed. With t 4, u 1, d 1, a start speed of 0.2 and a distance of 3.1 this is (3.1 -
  // 0.1) / (0.5 + 2.5), so 1. Changing the shape of Ease means changing this too.
  const float speed =
      (distance - (u * startSpeed - 0.5f * u * startSpeed)) / (0.5f * u + (t - u - d + 0.5f * d));
  return {speed, distance};
}

// Set-up and building

void FortuneWheelClient::Start() {
  mCurrentState = State::None;
  if (chefCharacter) {
    if (const auto layer = Layers::Find(CHEF_LAYER)) chefCharacter->SetLayerRecursively(*layer);
  }
  // One list of points, shared by the path controllers of all the boats. It must exist before
  // CreateBoats runs.
  PathPoints = std::make_shared<const std::vector<Vec3>>(FortuneWheelPathPoints());
  waitStart = Time::RealElapsed();
  // A context that is already there is used as it stands; otherwise Update waits for this build,
  // with the patience counted from waitStart.
  if (!Wheel().fortuneWheelContext) Wheel().Build();
}

void FortuneWheelClient::Update() {
  // Comes before the check for the screen, so the boats can be built while the loading screen is
  // still up.
  if (!hasBoats && Wheel().fortuneWheelContext) {
    BuildBoatRecords();
    CreateBoats();
    fortuneWheelIsReady = true;
    // The visit begins with every spin used. The time set here is what makes UpdateWaitRefresh
    // shut the door.
    if (Wheel().SpinIndex >= FortuneBoatsCount) TimeCloseDoor = Now() + CLOSE_EMPTY_WHEEL_DELAY;
  }
  if (!FortuneWheelScreenHost || hasFailed) return;
  if (!fortuneWheelIsReady) {
    if (HasWaitedInVain(waitStart)) Fail(FAILED_TERM);
    return;
  }
  // Read before the state update, so that the state acts on this frame's touch.
  ReadInput();
  UpdateChef();
  UpdateState();
}

void FortuneWheelClient::BuildBoatRecords() {
  const auto& context = *Wheel().fortuneWheelContext;
  const int count = static_cast<int>(context.Boxes.size());
  std::vector<bool> toWin(count, false);
  for (int k = 0; k < count && k < std::ssize(context.SpinDice); ++k) {
    const int boat = context.SpinDice[k];
    // Entry k of the dice is spent once k is below SpinConsumed. With SpinDice {2, 0, 1} and
    // SpinConsumed 1, boat 2 is done and boats 0 and 1 can still win. Entries that name no boat
    // are passed over.
    if (boat >= 0 && boat < count) toWin[boat] = k >= context.SpinConsumed;
  }
  fortuneWheelBoats.clear();
  for (int i = 0; i < count; ++i) {
    // A boat that has been won still gets a record, only without rarity and rewards, so that the
    // indexes keep matching Boxes and SpinDice.
    Boat boat;
    if (toWin[i]) {
      boat.Rarity = context.Boxes[i].Rarity;
      boat.Rewards = context.Boxes[i].Slots;
    }
    fortuneWheelBoats.push_back(std::move(boat));
  }
  FortuneBoatsCount = count;
  hasBoats = true;
}

void FortuneWheelClient::CreateBoats() {
  CurrentHotSpotBoat = 0;
  boatAnimators.clear();
  const int count = std::ssize(fortuneWheelBoats);
  for (int i = 0; i < count; ++i) {
    Boat& boat = fortuneWheelBoats[i];
    Node& clone = Instantiate(*fortuneBoat, &GetNode());
    clone.SetName(fmt::format("Fortune Boat {0}", i));
    auto* boatComponent = clone.Get<FortuneWheelBoat>();
    if (boatComponent) boatComponent->Configure(boat.Rewards, boat.Rarity);
    auto& mover = clone.Add<PathController>();
    mover.PathPoints = PathPoints;
    // Spreads the boats evenly, starting with boat 0 on the hot spot, which is why
    // CurrentHotSpotBoat begins at 0. With 4 boats they stand 0.25 apart, and a position beyond 1
    // wraps round to the start of the path.
    float position = static_cast<float>(i) / static_cast<float>(count) + HotSpot;
    if (position > 1) position -= 1;
    mover.PathPosition = position;
    mover.ForwardShift = boatSideShift;
    // Done last, when the models, the path and the position are in place.
    clone.SetActive(true);
    boat.Object = boatComponent;
    boat.Controller = mover;
    if (auto* animator = clone.GetInChildren<Animator>()) boatAnimators.emplace_back(*animator);
  }
  mainCamera->SetActive(true);
  if (zoomCamera) zoomCamera->SetActive(false);
  trackScroller = waterTrack ? waterTrack->Get<ScrollUV>() : nullptr;
  rimScroller = waterRim ? waterRim->Get<ScrollUV>() : nullptr;
}

void FortuneWheelClient::DestroyBoats() {
  for (Boat& boat : fortuneWheelBoats) {
    // The controller sits on the clone's root node, so destroying its node removes the whole boat.
    if (boat.Controller) boat.Controller->GetNode().Destroy();
  }
  fortuneWheelBoats.clear();
  hasBoats = false;
}

void FortuneWheelClient::MoveBoats() {
  // All boats take the same step, so their spacing never changes here, and planning the stop of
  // one boat places all the others as well. The water scrolls with the same speed so that it seems
  // to carry them.
  const float step = Time::DeltaTime() * CurrentBoatsSpeed;
  for (Boat& boat : fortuneWheelBoats) {
    if (boat.Controller) boat.Controller->PathPosition += step;
  }
  if (trackScroller) trackScroller->vSpeed = CurrentBoatsSpeed * waterTrackSpeedMultiplier;
  if (rimScroller) rimScroller->vSpeed = CurrentBoatsSpeed * waterRimSpeedMultiplier;
}

// Finishes when the scene may be shown: the wheel is ready and the chef has reached his entry
// state. A failure also ends the wait, so that its message is not hidden behind the loading
// screen.
Routine FortuneWheelClient::NeedsLoadingScreen() {
  co_await Until([this] { return fortuneWheelIsReady || hasFailed; });
  if (hasFailed || !chefCharacter) co_return;
  // A chef without an animator has no intro to wait for.
  Animator* chef = chefCharacter->GetInChildren<Animator>();
  if (!chef) co_return;
  // A disabled animator would never reach the state, so it ends the wait too.
  co_await Until([&] { return !chef->IsEnabled() || chef->CurrentState().IsName(CHEF_ENTRY_STATE); });
}

// The states

void FortuneWheelClient::StartWheelSpin() {
  if (hasFailed) return;
  // SpinIndex counts the spins already used; as long as it is below the number of boats there is
  // one left.
  SetState(Wheel().SpinIndex < FortuneBoatsCount ? State::WaitSpin : State::WaitRefresh);
}

// Does the entry work of a state once: asking for the current state again does nothing, and
// neither does a call before the screen is set. The state is recorded after that work, except for
// Exit.
void FortuneWheelClient::SetState(State state) {
  if (!FortuneWheelScreenHost || state == mCurrentState) return;
  FortuneWheelScreen& screen = *FortuneWheelScreenHost;
  switch (state) {
    case State::WaitSpin:
      // The lever stays locked while the boat info lies over the wheel.
      screen.SetInteractable(!IsBoatInfoOpen());
      // Marks the second in which the boats ease from standstill to idle speed.
      SpinT4 = Now();
      SpinT5 = Now() + IDLE_EASE_SECONDS;
      break;
    case State::Spin:
      screen.SetInteractable(false);
      AudioManager::instance()->PlayOneShot(SPIN_START_SOUND);
      StartSpin();
      // StartSpin can fail on a bad order. The state then stays as it was, and Update stops at
      // hasFailed.
      if (hasFailed) return;
      break;
    case State::WaitOpenBowl:
      if (Boat* boat = HotSpotBoat(); boat && boat->Object) boat->Object->OpenBoat();
      break;
    case State::OpenBowl:
      // Names the boat whose rewards UpdateOpenBowl has to show, and restarts the log flag and the
      // patience for this bowl.
      OpenBoat = CurrentHotSpotBoat;
      loggedGachaOpened = false;
      waitStart = Time::RealElapsed();
      TarvoEvent::instance()->LogTagEvent(TarvoEventType::OpenBowl);
      break;
    case State::Exit:
      // Recorded before leaving, and followed by a return, so that nothing here touches the screen
      // after LeaveScreen.
      mCurrentState = state;
      screen.UpdateScreen(state);
      screen.LeaveScreen();
      return;
    default:
      break;
  }
  screen.UpdateScreen(state);
  mCurrentState = state;
}

// Sets only the first time of the chain. The later ones wait at NEVER until the step before them
// has run in UpdateRefresh.
void FortuneWheelClient::Refresh() {
  RefreshTimeCloseDoor = Now() + REFRESH_CLOSE_DELAY;
  RefreshTimeExecute = NEVER;
  RefreshTimeOpenDoor = NEVER;
  RefreshTimeExit = NEVER;
  SetState(State::Refresh);
}

void FortuneWheelClient::OnOpenAllButton() {
  // A bowl that is already being opened must finish first, and without a context there are no
  // boxes to mark.
  if (OpenBoat || !Wheel().fortuneWheelContext) return;
  OpenBoat = CurrentHotSpotBoat;
  auto& boxes = Wheel().fortuneWheelContext->Boxes;
  if (CurrentHotSpotBoat < std::ssize(boxes)) boxes[CurrentHotSpotBoat].Opened = true;
  SetState(State::OpenBowl);
}

void FortuneWheelClient::UpdateState() {
  switch (mCurrentState) {
    case State::WaitRefresh:
      return UpdateWaitRefresh();
    case State::WaitSpin:
      return UpdateWaitSpin();
    case State::Spin:
      return UpdateSpin();
    case State::WaitOpenBowl:
      return UpdateWaitOpenBowl();
    case State::OpenBowl:
      return UpdateOpenBowl();
    case State::Refresh:
      return UpdateRefresh();
    default:
      return;
  }
}

// Input and the lever

void FortuneWheelClient::ReadInput() {
  // Cleared on every frame, so a press or a release is seen by one update only.
  inputState = InputState::None;
  if (!FortuneWheelScreenHost->IsInteractable()) return;
  const auto touches = Input::Touches();
  // Only a single finger counts; a second one makes the input None until it is lifted.
  if (touches.size() != 1) return;
  const Touch& touch = touches.front();
  inputPosition = touch.Position;
  switch (touch.Phase) {
    case TouchPhase::Began:
      inputState = InputState::Press;
      break;
    case TouchPhase::Moved:
    case TouchPhase::Stationary:
      inputState = InputState::Drag;
      break;
    case TouchPhase::Ended:
    case TouchPhase::Canceled:
      inputState = InputState::Release;
      break;
  }
}

void FortuneWheelClient::UpdateWaitSpin() {
  if (!hasBoats) return;
  const float now = Now();
  // After a stop the speed climbs from 0 to the idle speed between SpinT4 and SpinT5, and stays
  // there.
  CurrentBoatsSpeed = now < SpinT5 ? Ease(ShareOf(now, SpinT4, SpinT5)) * boatsIdleSpeed : boatsIdleSpeed;
  MoveBoats();
  if (!allowSpin) return;

  FortuneWheelScreen& screen = *FortuneWheelScreenHost;
  if (inputState == InputState::Press) {
    screen.HitsSpinButton(inputPosition);
    screen.SetActiveSpinArrow(false);
    draggingSpinButton = true;
    // The laps depend on the time from this press to the release.
    timeStartSpin = now;
  }
  if (!draggingSpinButton) return;
  if (inputState == InputState::Drag || inputState == InputState::Press) {
    screen.UpdateSpinButtonPosition(inputPosition);
  } else if (inputState == InputState::Release) {
    draggingSpinButton = false;
    // The lever was not pulled past spinButtonOk, so it springs back and no spin is used.
    if (screen.SpinButtonRangePosition(inputPosition) <= spinButtonOk) {
      screen.ResetSpinButtonPosition();
      return;
    }
    spinCount = SpinCountFor(now - timeStartSpin, spinMaxCount, spinMaxCountTime);
    screen.ShakeCam();
    AudioManager::instance()->PlayOneShot(ResourceConstants::AUDIO_FORTUNEWHEEL_SPIN);
    TarvoEvent::instance()->LogTagEvent(TarvoEventType::SpinFortuneWheel);
    // Both flags must be down before each spin, or the boats would get their trigger only on the
    // first one.
    boatsAccelerated = false;
    boatsDecelerated = false;
    SetState(State::Spin);
  }
}

// The spin

void FortuneWheelClient::StartSpin() {
  // Uses up one spin and plans it. The order is checked before anything is consumed, so a broken
  // wheel costs the player nothing here.
  FortuneWheel& wheel = Wheel();
  const auto& dice = wheel.fortuneWheelContext->SpinDice;
  // The order comes from the backend: an entry that names no boat must not move one.
  const bool isKnown = wheel.SpinIndex >= 0 && wheel.SpinIndex < std::ssize(dice) &&
                       dice[wheel.SpinIndex] >= 0 && dice[wheel.SpinIndex] < std::ssize(fortuneWheelBoats);
  if (!isKnown) return Fail(BROKEN_WHEEL_TERM);

  // Cleared before the spin is consumed, because UpdateOpenBowl takes any rewards it finds as the
  // answer. Left in place, those of the previous spin would be shown again.
  wheel.givenRewards.reset();
  wheel.ConsumeSpin();
  // Must be read before SpinIndex moves on. With dice {2, 0, 1} and SpinIndex 1 the target is boat
  // 0, and SpinIndex then becomes 2.
  TargetHotSpotBoat = dice[wheel.SpinIndex];
  const float position = fortuneWheelBoats[TargetHotSpotBoat].Controller->PathPosition;
  spinSpeed = PlanSpin(position, spinCount, CurrentBoatsSpeed).Speed;
  const float now = Now();
  SpinT0 = now;
  // With spinTime 4 and both shares at 0.25 the boats speed up until second 1, hold until second 3
  // and stand still at second 4.
  SpinT1 = now + spinTime * spinSpeedUpTime;
  SpinT2 = now + (spinTime - spinTime * spinSpeedDownTime);
  SpinT3 = now + spinTime;
  ++wheel.SpinIndex;
  FortuneWheelScreenHost->UpdateSpinText();
}

void FortuneWheelClient::UpdateSpin() {
  const float now = Now();
  if (now < SpinT1) {
    CurrentBoatsSpeed = boatsIdleSpeed + Ease(ShareOf(now, SpinT0, SpinT1)) * (spinSpeed - boatsIdleSpeed);
    // The exchange fires the trigger on the first frame of the ramp only.
    if (!std::exchange(boatsAccelerated, true)) SetBoatTriggers(ACCEL_ANIM_TRIGGER);
  } else if (now < SpinT2) {
    CurrentBoatsSpeed = spinSpeed;
  } else if (now < SpinT3) {
    CurrentBoatsSpeed = spinSpeed - Ease(ShareOf(now, SpinT2, SpinT3)) * spinSpeed;
    if (!std::exchange(boatsDecelerated, true)) SetBoatTriggers(DECEL_ANIM_TRIGGER);
  } else {
    CurrentBoatsSpeed = 0;
  }
  MoveBoats();
  if (now >= SpinT3) {
    // Set before the change of state, because entering WaitOpenBowl opens whichever boat is at the
    // hot spot.
    CurrentHotSpotBoat = TargetHotSpotBoat;
    SetState(State::WaitOpenBowl);
  }
}

void FortuneWheelClient::SetBoatTriggers(const char* trigger) {
  for (const Handle<Animator>& animator : boatAnimators) {
    // Animators without this parameter are left out, so boats with different controllers can be
    // mixed.
    if (animator && animator->HasParameter(trigger)) animator->SetTrigger(trigger);
  }
}

// The bowl

FortuneWheelClient::Boat* FortuneWheelClient::HotSpotBoat() {
  // Also covers a wheel without boats, where index 0 is already out of range.
  if (CurrentHotSpotBoat < 0 || CurrentHotSpotBoat >= std::ssize(fortuneWheelBoats)) return nullptr;
  return &fortuneWheelBoats[CurrentHotSpotBoat];
}

// Waits for the opening effect to end before the rewards come up. A missing boat, or one opened
// before, sends the wheel back to WaitSpin; a boat without its component has no effect to wait
// for.
void FortuneWheelClient::UpdateWaitOpenBowl() {
  Boat* boat = HotSpotBoat();
  if (!boat) return SetState(State::WaitSpin);
  if (boat->IsOpen) return SetState(State::WaitSpin);
  if (!boat->Object || boat->Object->BoatFinished()) SetState(State::OpenBowl);
}

// Goes through its stages over many frames: it waits for the rewards from the backend, shows them
// once, waits until the screen has finished with them, and then picks the next state.
void FortuneWheelClient::UpdateOpenBowl() {
  FortuneWheel& wheel = Wheel();
  FortuneWheelScreen& screen = *FortuneWheelScreenHost;
  if (OpenBoat) {
    Boat& boat = fortuneWheelBoats.at(*OpenBoat);
    if (!openBowlShowingRewards) {
      if (!std::exchange(loggedGachaOpened, true)) {
        TarvoEvent::instance()->LogGachaOpened(boat.Rarity, GACHA_SOURCE,
                                               PlayFabUserData::instance()->CurrentRank);
      }
      // Not an error yet: the animation can be quicker than the reply. The wait is limited by
      // HasWaitedInVain.
      if (!wheel.givenRewards) {
        if (HasWaitedInVain(waitStart)) Fail(FAILED_TERM);
        return;
      }
      // This mark sends the wheel to Exit further down once the rewards have been shown.
      boat.IsOpen = true;
      screen.ShowRewards(*wheel.givenRewards, wheel.ShouldApplyRewards());
      TarvoEvent::instance()->CheckForReceivedCurrency(*wheel.givenRewards, CURRENCY_SOURCE, boat.Rarity);
      openBowlShowingRewards = true;
      return;
    }
    if (screen.ShowingRewards()) return;
    OpenBoat.reset();
    openBowlShowingRewards = false;
  }
  const Boat* hotSpot = HotSpotBoat();
  // With the boat at the hot spot open the visit is over; otherwise that boat still has to be
  // opened.
  SetState(hotSpot && hotSpot->IsOpen ? State::Exit : State::WaitOpenBowl);
}

// The door and the refresh

void FortuneWheelClient::SetDoor(bool closed) {
  doorAnimator->SetBool(DOOR_CLOSED_ANIM_BOOL, closed);
  doorAnimator->SetBool(DOOR_IMMEDIATE_ANIM_BOOL, false);
}

void FortuneWheelClient::UpdateWaitRefresh() {
  if (Now() <= TimeCloseDoor) return;
  // NEVER keeps the door and its sound from being triggered again on later frames.
  TimeCloseDoor = NEVER;
  SetDoor(true);
  AudioManager::instance()->PlayOneShot(ResourceConstants::AUDIO_FORTUNEWHEEL_CLOSED);
}

// A chain of times in which each step clears its own time and sets the next. Started at second 10
// with a closing clip of 1.5 and an opening clip of 2 seconds, the door closes at 11 and the build
// starts at 12.5. If the reply comes at 13, the door opens at 15 and the wheel goes on at 17.
void FortuneWheelClient::UpdateRefresh() {
  MoveBoats();
  const float now = Now();
  if (now > RefreshTimeCloseDoor) {
    RefreshTimeExecute = RefreshTimeCloseDoor + ClipLength(doorClosingAnimationClip);
    RefreshTimeCloseDoor = NEVER;
    SetDoor(true);
  } else if (now > RefreshTimeExecute) {
    RefreshTimeExecute = NEVER;
    // Raised before the build, whose callback lowers it again.
    isRebuilding = true;
    waitStart = Time::RealElapsed();
    Wheel().Build(WhileAlive(this, [this] {
      isRebuilding = false;
      // Has to come before BuildBoatRecords, which clears the list holding the handles to the old
      // clones; they would otherwise stay in the scene.
      DestroyBoats();
      BuildBoatRecords();
      CreateBoats();
      FortuneWheelScreenHost->UpdateSpinText();
      fortuneWheelIsReady = true;
      RefreshTimeOpenDoor = Now() + ClipLength(doorOpeningAnimationClip);
    }));
  } else if (isRebuilding) {
    // The chain stands still while the build is running, so this is the only way out if no reply
    // comes.
    if (HasWaitedInVain(waitStart)) Fail(FAILED_TERM);
  } else if (now > RefreshTimeOpenDoor) {
    RefreshTimeExit = now + ClipLength(doorOpeningAnimationClip);
    RefreshTimeOpenDoor = NEVER;
    // A new wheel with no spin left keeps its door shut, as at the start of a visit.
    if (Wheel().SpinIndex < FortuneBoatsCount) SetDoor(false);
  } else if (now > RefreshTimeExit) {
    RefreshTimeExit = NEVER;
    SetState(Wheel().SpinIndex < FortuneBoatsCount ? State::WaitSpin : State::WaitRefresh);
  }
}

// The chef

void FortuneWheelClient::UpdateChef() {
  // The chef's times serve as his state: 0 means not yet set, NEVER means that the step has been
  // done. The times advance even without an animator, and only the triggers are left out.
  if (!chefCharacter) return;
  Animator* chef = chefCharacter->GetInChildren<Animator>();
  const float now = Now();
  if (chefIntroEnterTime == 0) {
    chefIntroEnterTime = now + CHEF_FIRST_DELAY;
  } else if (chefIntroEnterTime < NEVER && now > chefIntroEnterTime) {
    chefIntroEnterTime = NEVER;
    if (chef) chef->SetTrigger(CHEF_ENTER_INTRO);
    chefIntroExitTime = now + chefIntroDeltaTime;
  } else if (chefIntroExitTime > 0 && chefIntroExitTime < NEVER && now > chefIntroExitTime) {
    chefIntroExitTime = NEVER;
    if (chef) chef->SetTrigger(CHEF_EXIT_INTRO);
    chefAlternativeTime = now + chefAnimationTime;
  } else if (chefAlternativeTime > 0 && now > chefAlternativeTime) {
    if (chef) chef->SetTrigger(CHEF_ALTERNATIVE);
    // Adds to the planned time, not to the present one, so late frames do not add up: due at 20
    // and fired at 20.03, with an interval of 5, the next is still 25.
    chefAlternativeTime += chefAnimationTime;
  }
}

// Failures

bool FortuneWheelClient::IsBoatInfoOpen() const {
  const auto* info = UIManager::instance()->GetScreen<TarvoScreen>(ScreenNames::FortuneWheelBoatInfo);
  // The screen may exist and yet be hidden, so both are checked.
  return info && info->GetNode().IsActiveInHierarchy();
}

bool FortuneWheelClient::HasWaitedInVain(double& since) {
  // While the connection is down its own popup holds the player, and the call waits to be sent again.
  const auto connectivity = ConnectivityManager::instance();
  // Moves the caller's start time forward while offline, so only seconds with a connection use up
  // the patience. A failure reported by the wheel ends the wait at once either way.
  if (connectivity && !connectivity->IsConnected()) since = Time::RealElapsed();
  return Wheel().HasFailed() || Time::RealElapsed() - since > BACKEND_PATIENCE_SECONDS;
}

void FortuneWheelClient::Fail(std::string term) {
  // From here on Update returns early, so the scene stays still behind the message.
  hasFailed = true;
  CurrentBoatsSpeed = 0;
  if (FortuneWheelScreenHost) FortuneWheelScreenHost->ShowFailure(std::move(term));
}

}  // namespace tarvo
