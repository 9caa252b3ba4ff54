/*
 * Runs the opening of a chest as a state machine in step with an animator, whose triggers and
 * states carry the names of the enum values. `Init` places the chest and enters a start state, and
 * `ShowRewards` begins the cycle of showing an item, waiting for a tap and hiding it.
 * `ChangeState` does the work of entering a state, while `OnUpdate` watches for finished
 * animations and taps to leave it. The index of the next item, the tap flag and the current state
 * are shared by all these steps.
 */
#include "game/battle/rewards/gacha_rewards_screen.h"

#include "base/enum_names.h"
#include "base/log.h"
#include "core/data/character_database.h"
#include "engine/anim/animator.h"
#include "engine/input/input.h"
#include "engine/render/camera.h"
#include "engine/text/label.h"
#include "engine/ui/canvas.h"
#include "game/backend/game_data.h"
#include "game/battle/effects/particles_by_rarity.h"
#include "game/battle/rewards/animated_chest.h"
#include "game/battle/rewards/reward_frame.h"
#include "game/content/audio/audio_manager.h"
#include "game/shell/utils/time_scaler.h"

namespace tarvo {

namespace {

const RegisterComponent<GachaRewardsScreen> REGISTRATION("GachaRewardsScreen");

/// The screen's state for an item that comes out as a duplicate, where its animator has one.
constexpr const char* ANIMATE_DUPLICATE_STATE = "AnimateDuplicate";

}  // namespace

void GachaRewardsScreen::Describe(Fields& fields) {
  TarvoScreen::Describe(fields);
  fields.Required("GachaModelHook", gachaModelHook);
  fields.Required("GachaEventAnimator", gachaEventAnimator);
  fields.Required("RewardHook", rewardHook);
  fields.Required("RewardObjectTemplate", rewardObjectTemplate);
  fields.Optional("CameraFieldOfView", cameraFieldOfView);
  fields.Required("RewardBadgeObject", rewardBadgeObject);
  fields.Required("RemainingRewardsText", remainingRewardsText);
  fields.Optional("SkipTimeScale", skipTimeScale);
  fields.Optional("RarityVFX", rarityVFX);
  fields.Optional("TapToContinueText", tapToContinueText);
}

Routine GachaRewardsScreen::Init(ScreenOptions options) {
  rewardBadgeObject->SetActive(false);
  // The screen can be opened again, so nothing of the last opening may remain: `IsLastReward`
  // compares the index with this list.
  rewardsToShow.clear();
  currentRewardIndex = 0;
  onRewardShowFinish = {};

  const auto* given = options.Find<Handle<Node>>(0);
  const Handle<Node> chest = given ? *given : nullptr;
  if (!chest) Log::Error("Gacha Reward Screen: No gacha prefab given");
  if (tapToContinueText) tapToContinueText->SetActive(!options.GetOr(2, false));

  // The card is created once and reused for each item and each later opening.
  if (!rewardObject) rewardObject = &RewardFrame::Create(*rewardObjectTemplate, *rewardHook);
  rewardObject->GetNode().SetActive(false);
  if (Camera* camera = ScreenCanvas()->GetCamera()) camera->FieldOfView = cameraFieldOfView;

  co_await NextFrame();
  Configure(chest, options.GetOr(1, false));
  co_await NextFrame();
}

void GachaRewardsScreen::Unload() {
  // The screen may close in the middle of a hurried animation, and the time scale must not stay
  // raised after it.
  TimeScaler::Reset();
  TarvoScreen::Unload();
}

void GachaRewardsScreen::Configure(const Node* gachaTemplate, bool showTapText) {
  // Without a template the model from an earlier opening, if there is one, stays in place.
  if (gachaTemplate) {
    gachaModelHook->DestroyChildren();
    gachaModelHook->SetLocalScale(Vec3(1));
    Node& model = Instantiate(*gachaTemplate, gachaModelHook);
    model.SetLayerRecursively(Layers::Named("UI"));
    model.SetLocalPosition(Vec3(0));
    model.SetLocalRotation(NO_ROTATION);
    instantiatedModel = model.Get<AnimatedChest>();
  }
  ChangeState(showTapText ? State::StartWaitForTap : State::Start);
}

void GachaRewardsScreen::ShowRewards(const std::vector<tarvocore::Reward>& rewards,
                                     std::function<void()> onFinishEvent, std::string source, bool apply) {
  rewardSource = std::move(source);
  applyRewards = apply;
  // An empty list leaves the flow state as it is, and `onFinishEvent` is neither stored nor run.
  if (rewards.empty()) return Log::Error("No rewards added");

  currentRewardIndex = 0;
  // Grouping can shorten the list, so the badge and `IsLastReward` count grouped items, not the
  // rewards passed in.
  rewardsToShow = tarvocore::Reward::GroupRewards(rewards);
  onRewardShowFinish = std::move(onFinishEvent);
  ChangeState(State::Moving);
}

void GachaRewardsScreen::OnScreenTap() {
  screenTapped = true;
  if (IsWaitingForPress()) AudioManager::instance()->PlayOneShot("event:/UI/UI_ButtonPress_Generic");
}

void GachaRewardsScreen::ChangeState(State newState) {
  // Two changes within a frame would otherwise leave the first one's trigger waiting.
  gachaEventAnimator->ResetTrigger(EnumName(std::exchange(currentFlowState, newState)));
  gachaEventAnimator->SetTrigger(EnumName(newState));
  // A hurried speed and an unused tap both end with the state they belong to, so one tap can't
  // skip two steps.
  TimeScaler::Reset();
  screenTapped = false;
  finishingAnimationRunning = newState == State::Finish;
  // Has to come before `TakeNextReward`, which advances the index: the chest's particles are
  // chosen by the item that is about to come out.
  if (instantiatedModel) PoseChest();

  switch (newState) {
    case State::Start:
    case State::StartWaitForTap:
      rewardObject->GetNode().SetActive(true);
      [[fallthrough]];
    case State::Finish:
      rewardBadgeObject->SetActive(false);
      break;
    case State::ShowingReward:
      TakeNextReward();
      break;
    default:
      break;
  }
}

void GachaRewardsScreen::PoseChest() {
  switch (currentFlowState) {
    case State::Start:
    case State::StartWaitForTap:
    case State::Moving:
      instantiatedModel->Prepurchase(currentFlowState != State::Moving);
      break;
    case State::ShowingReward:
      instantiatedModel->SetParticles(rewardsToShow.at(currentRewardIndex).Rarity);
      instantiatedModel->Open(true);
      // The first item comes out with the opening itself; only later ones need a jolt from the
      // open chest.
      if (currentRewardIndex > 0) instantiatedModel->Loop();
      break;
    case State::Finish:
      instantiatedModel->Open(false);
      break;
    default:
      break;
  }
}

void GachaRewardsScreen::TakeNextReward() {
  const tarvocore::Reward& reward = rewardsToShow.at(currentRewardIndex++);
  // The index has already moved on, so for three items the first leaves 2 on the badge, and the
  // last leaves 0 and hides it.
  const std::size_t remaining = rewardsToShow.size() - currentRewardIndex;
  rewardBadgeObject->SetActive(remaining > 0);
  remainingRewardsText->SetText(std::to_string(remaining));
  rewardObject->Setup(reward, true, false, rewardSource);

  // Abilities use block 1 of each effect group, and all other rewards use block 0.
  const int block = GameData::CharacterDB().ContainsAbility(reward.RewardId) ? 1 : 0;
  for (const auto& effects : rarityVFX) {
    effects->ActivateObjectsForRarity(reward.Rarity, block);
  }
}

void GachaRewardsScreen::OnUpdate() {
  if (Input::WasButtonPressed("Cancel")) OnScreenTap();
  // The order of the tests matters: while the screen waits for a press the tap is not consumed
  // here, but left for the `WaitingForPress` case below.
  if (ShowingRewards() && !IsWaitingForPress() && ConsumeTap()) TimeScaler::SetTimeScale(skipTimeScale);

  switch (currentFlowState) {
    case State::Moving:
    case State::HidingReward:
      if (HasStateFinished()) ChangeState(State::ShowingReward);
      break;
    case State::ShowingReward:
      // A duplicate may play its own animator state, so the end of either one counts. The check on
      // the card keeps later frames from starting the reveal again while it runs.
      if ((HasStateFinished() || gachaEventAnimator->HasFinished(ANIMATE_DUPLICATE_STATE)) &&
          !rewardObject->PlayingEffect()) {
        RevealReward();
      }
      break;
    case State::WaitingForPress:
      if (ConsumeTap()) ChangeState(IsLastReward() ? State::Finish : State::HidingReward);
      break;
    case State::Finish:
      if (finishingAnimationRunning && HasStateFinished()) Finish();
      break;
    default:
      break;
  }
}

bool GachaRewardsScreen::HasStateFinished() const {
  return gachaEventAnimator->HasFinished(EnumName(currentFlowState));
}

void GachaRewardsScreen::RevealReward() {
  // Credited before the effect starts, so cutting the effect short loses nothing. The card takes
  // this into account when it fills its progress bar.
  if (applyRewards) rewardObject->ApplyReward();
  rewardObject->PlayEffect([this] {
    // `EndShowingRewards` may have moved the flow to `Finish` while the effect ran; a late
    // callback must not pull it back.
    if (currentFlowState == State::ShowingReward) ChangeState(State::WaitingForPress);
  });
}

void GachaRewardsScreen::Finish() {
  // Cleared first, so that `OnUpdate` does not finish a second time if the screen stays open. The
  // callback is likewise taken out before it runs, because it may call `ShowRewards` and store a
  // new one.
  finishingAnimationRunning = false;
  if (const auto callback = std::exchange(onRewardShowFinish, {})) callback();
  // Unless the callback has opened the next chest.
  if (CurrentState() == ScreenState::Update && currentFlowState == State::Finish) Exit();
}

}  // namespace tarvo
