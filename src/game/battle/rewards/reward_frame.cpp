/*
 * Shows a reward on a card, plays its reveal and credits it to the player. `Setup` stores the
 * reward and picks which face to draw; `PlayEffect` then runs `Reveal`, which flips through the
 * remaining faces and plays the bar, balance or particle effect. Crediting is separate:
 * `ApplyReward` may come before, during or after the reveal. Unlock popups that fall within a
 * reveal are queued in `deferredUnlocks` and shown at its pauses or its end.
 */
#include "game/battle/rewards/reward_frame.h"

#include "base/enum_names.h"
#include "base/strings.h"
#include "engine/anim/animator.h"
#include "engine/particles/particle_system.h"
#include "engine/text/label.h"
#include "engine/ui/image.h"
#include "game/backend/game_data.h"
#include "game/backend/player/play_fab_user_data.h"
#include "game/battle/rewards/currency_group.h"
#include "game/battle/widgets/character_progress_bar.h"
#include "game/content/audio/audio_manager.h"
#include "game/shell/screens/ui_manager.h"
#include "game/shell/transitions/generic_animation_callback.h"

namespace tarvo {
namespace {

const RegisterComponent<RewardFrame> REGISTRATION("RewardFrame");

constexpr const char* ANIMATE_DUPLICATE_TRIGGER = "AnimateDuplicate";
constexpr const char* POINT_TALLY_SOUND = "event:/UI/UI_PointTally";

using Type = RewardFrameTypeId;

}  // namespace

void RewardFrame::RewardFrameElement::Describe(Fields& fields) {
  fields.Required("RewardType", RewardType);
  fields.Required("RewardImage", RewardImage);
}

void RewardFrame::Describe(Fields& fields) {
  fields.Required("RewardElements", rewardElements);
  fields.Optional("iconImage", iconImage);
  fields.Required("rewardNameText", rewardNameText);
  fields.Required("amountText", amountText);
  fields.Optional("FragmentsProgressBar", fragmentsProgressBar);
  fields.Optional("CostumeImage", costumeImage);
  fields.Optional("EffectToPlay", effectToPlay);
  fields.Optional("EffectPosition", effectPosition);
  fields.Required("RewardCurrencyGroup", rewardCurrencyGroup);
  fields.Optional("ResourceItemText", resourceItemText);
  fields.Optional("OverBarText", overBarText);
  fields.Optional("DuplicateRotateTiming", duplicateRotateTiming);
  fields.Required("DuplicatesAnimator", duplicatesAnimator);
  fields.Optional("RarityBackground", rarityBackground);
  fields.Optional("RewardBackground", rewardBackground);
  fields.Optional("RegularMasks", regularMasks);
  fields.Optional("SkillMasks", skillMasks);
}

void RewardFrame::OnCreate() {
  if (costumeImage) baseCostumeCircleColor = costumeImage->GetColor();
  if (rewardBackground) defaultBackgroundSprite = rewardBackground->GetSprite();
  // The flip runs on the animator's node, so a relay there reports its progress and end to this
  // card. `AnimateDuplicate` would wait forever without it.
  auto& relay = duplicatesAnimator->GetNode().GetOrAdd<GenericAnimationCallback>();
  relay.onStateUpdate.Subscribe(this, &RewardFrame::DuplicateUpdate);
  relay.onStateExit.Subscribe(this, &RewardFrame::DuplicateFinish);
}

/// A reveal that is cut short still owes its unlock popups.
void RewardFrame::OnDisable() {
  StopTally();
  // The card can be disabled when the UI manager is already gone, and the popups need it.
  if (UIManager::instance()) ShowDeferredUnlocks();
}

RewardFrame& RewardFrame::Create(const RewardFrame& cardTemplate, Node& hook) {
  RewardFrame& card = Instantiate(cardTemplate, &hook);
  card.GetNode().ResetLocalTransform();
  return card;
}

RewardFrameTypeId RewardFrame::IdentifyRewardType(const Reward& reward) {
  // An id that is itself a type name wins, whatever its case: "GD" gives `gd`. Other ids are
  // classified with the character database, and whatever is not a character, skill or color is
  // taken as `sk`.
  if (const auto named = ParseEnum<Type>(ToLower(reward.RewardId))) return *named;
  switch (Reward::KindOf(reward.RewardId, GameData::CharacterDB())) {
    case tarvocore::RewardKind::Character:
      return Type::ch;
    case tarvocore::RewardKind::Skill:
      return Type::skill;
    case tarvocore::RewardKind::Color:
      return Type::col;
    default:
      return Type::sk;
  }
}

void RewardFrame::Setup(Reward reward, bool loadVisualEffect, bool configureExtra, std::string source) {
  // A stopped reveal never reaches its own cleanup, so its sound and flags are reset here. A
  // `playingEffect` left set would block the next `PlayEffect` and hold back popups.
  reveal.Stop();
  StopTally();
  playingEffect = isFlipping = awaitsSwap = false;
  // Comes before the new reward is stored, so popups still owed for the old one are not lost.
  ShowDeferredUnlocks();

  // A call without a source keeps the one set earlier, unless there is none yet.
  if (source != UNSET_SOURCE || rewardSource.empty()) rewardSource = std::move(source);
  configuredReward = std::move(reward);
  rewardApplied = false;
  const auto& drawn = configuredReward.OverriddenReward;
  // The faces have an order: an overriding reward is drawn first, then the extra one if the caller
  // asks for it, otherwise the reward itself.
  isExtraConfigured = !drawn && configureExtra && configuredReward.ExtraReward;
  ConfigureVisuals(drawn               ? *drawn
                   : isExtraConfigured ? *configuredReward.ExtraReward
                                       : configuredReward,
                   loadVisualEffect);
}

void RewardFrame::SetIcon(std::shared_ptr<Sprite> sprite) {
  iconImage->SetSprite(std::move(sprite));
}

std::optional<std::string> RewardFrame::GetParameterValue(const std::string& parameter) {
  if (parameter != "LEVEL") return std::nullopt;
  return std::to_string(rewardLevel);
}

void RewardFrame::PlayEffect(Action callback) {
  onEffectEndCallback = std::move(callback);
  // During a running reveal only the callback is replaced; the reveal goes on and calls the new
  // one at its end.
  if (!playingEffect) reveal = StartRoutine(Reveal());
}

Routine RewardFrame::Reveal() {
  playingEffect = true;
  const auto showsBar = [this] { return rewardType == Type::skill && fragmentsProgressBar; };

  // Up to two flips: from the overriding reward to the configured one, then from that to its
  // extra. A skill fills its bar before it is flipped away.
  if (configuredReward.OverriddenReward) co_await AnimateDuplicate();
  if (configuredReward.ExtraReward && !isExtraConfigured) {
    if (showsBar()) co_await AnimateCharacterBar();
    co_await AnimateDuplicate();
  }

  if (effectInstance) effectInstance->Play();
  // One of these sets the length of the final part. A card with no bar, balance or effect finishes
  // straight away.
  if (showsBar()) {
    StartTally();
    co_await AnimateCharacterBar();
  } else if (ShowsBalance()) {
    StartTally();
    co_await CountBalance();
  } else if (effectInstance) {
    co_await Seconds(effectInstance->Duration);
  }

  StopTally();
  // Cleared before the popups and the callback, so that a callback may start another reveal.
  playingEffect = false;
  ShowDeferredUnlocks();
  if (const Action callback = std::exchange(onEffectEndCallback, {})) callback();
}

Routine RewardFrame::AnimateCharacterBar() {
  const auto* skill = PlayFabUserData::instance()->GetPlayerSkill(shownReward.RewardId);
  if (!skill) co_return;

  // The bar must end at the same total whether or not the reward is credited yet. With 30
  // fragments held and 10 won, that is 30 + 10 before crediting and 40 + 0 after it.
  const int target = skill->SkillFragments + (rewardApplied ? 0 : shownReward.Amount);
  const Answer<float> filled;
  fragmentsProgressBar->Animate(target, shownReward.RewardId, filled);
  co_await filled;
  ShowDeferredUnlocks();
}

Routine RewardFrame::CountBalance() {
  rewardCurrencyGroup->PlayAnimation({});
  co_await While([this] { return rewardCurrencyGroup->Animating(); });
}

Routine RewardFrame::AnimateDuplicate() {
  // Two flags, as the flip has two moments: `awaitsSwap` ends when the new face is drawn,
  // `isFlipping` when the animation state is left.
  isFlipping = awaitsSwap = true;
  duplicatesAnimator->SetTrigger(ANIMATE_DUPLICATE_TRIGGER);
  co_await While([this] { return isFlipping; });
}

/// Only the look changes: a card that has been credited stays so.
void RewardFrame::DuplicateUpdate(const AnimatorStateInfo& state) {
  if (!awaitsSwap || state.Length < duplicateRotateTiming) return;
  awaitsSwap = false;
  // Taking out the overriding reward tells the two flips apart: if there was one, the configured
  // reward comes next; if not, it is the turn of the extra one.
  isExtraConfigured = !std::exchange(configuredReward.OverriddenReward, nullptr);
  ConfigureVisuals(isExtraConfigured ? *configuredReward.ExtraReward : configuredReward, true);
}

void RewardFrame::DuplicateFinish(int /*stateHash*/, int /*tagHash*/) {
  isFlipping = false;
}

void RewardFrame::StartTally() {
  pointTallyInstance = AudioManager::instance()->PlayLoopingEvent(POINT_TALLY_SOUND);
}

void RewardFrame::StopTally() {
  // The member is left empty, so a later call does not stop the same sound again.
  std::exchange(pointTallyInstance, {}).Stop(EventInstance::StopMode::Immediate);
}

void RewardFrame::ApplyReward() {
  // Screens may call this both at the end of a reveal and on closing; only the first call after a
  // `Setup` credits anything.
  if (std::exchange(rewardApplied, true)) return;
  // Extras are credited along with the reward, down the whole chain, even if their face has not
  // been shown. An overriding reward is for display and is not credited.
  for (const Reward* reward = &configuredReward; reward; reward = reward->ExtraReward.get()) {
    ApplyReward(*reward);
  }
}

void RewardFrame::ApplyReward(const Reward& reward) {
  auto& player = *PlayFabUserData::instance();
  const std::string& id = reward.RewardId;
  switch (IdentifyRewardType(reward)) {
    case Type::gd:
    case Type::gm:
    case Type::tk:
    case Type::bf:
      player.AddAmountOfCurrency(id, reward.Amount, true);
      break;
    case Type::rp:
      player.AddCachedPoints(reward.Amount, true);
      break;
    case Type::ch:
      // The popup depends on the result of adding the fragments, so a character that gains some
      // without that result being true shows none.
      if (player.AddFragmentsToCharacter(id, reward.Amount)) ShowUnlockOverlay(id);
      break;
    case Type::skill:
      if (player.AddFragmentsToSkill(Reward::GetCharacterIdFromSkillReward(id), id, reward.Amount)) {
        ShowUnlockOverlay(id);
      }
      break;
    case Type::sk:
      player.UnlockCostume(Reward::GetCharacterIdFromSkinOrColorReward(id), id, rewardSource);
      UIManager::instance()->ShowUnlockOverlay(id);
      break;
    case Type::col:
      player.UnlockColor(Reward::GetCharacterIdFromSkinOrColorReward(id), Reward::GetSkinIdForColorReward(id),
                         reward.Amount, rewardSource);
      break;
    default:
      break;
  }
}

void RewardFrame::ShowUnlockOverlay(const std::string& rewardId) {
  // Queued in either case; outside a reveal the queue is emptied at once.
  deferredUnlocks.push_back(rewardId);
  if (!playingEffect) ShowDeferredUnlocks();
}

void RewardFrame::ShowDeferredUnlocks() {
  if (deferredUnlocks.empty()) return;
  // The queue is emptied before the loop, so a call that comes back here while a popup opens finds
  // nothing to show twice.
  for (std::string& id : std::exchange(deferredUnlocks, {})) {
    UIManager::instance()->ShowUnlockOverlay(std::move(id));
  }
  SetOverBarText(shownReward.RewardId);
}

}  // namespace tarvo
