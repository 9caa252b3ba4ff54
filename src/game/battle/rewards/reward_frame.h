#pragma once

#include "core/progression/reward.h"
#include "engine/audio/audio.h"
#include "engine/localization/localization.h"
#include "engine/scene/behaviour.h"
#include "game/battle/rewards/reward_frame_type_id.h"

namespace tarvo {

class Animator;
class CharacterProgressBar;
class CurrencyGroup;
class Image;
class Label;
class ParticleSystem;
class Sprite;
struct AnimatorStateInfo;

/// The card that shows one granted item, plays its reveal, and mirrors it into the player's state: the
/// backend has granted it already. A screen calls `Setup`, and then `PlayEffect` and `ApplyReward` in either
/// order.
class RewardFrame : public Component, public ParameterProvider {
 public:
  using Reward = tarvocore::Reward;
  using RewardFrameTypeId = tarvo::RewardFrameTypeId;
  using Action = std::function<void()>;

  /// As a source, keeps the one that the card has.
  static constexpr const char* UNSET_SOURCE = "Unset";

  void Describe(Fields& fields) override;

  /// A new card in the middle of `hook`.
  static RewardFrame& Create(const RewardFrame& cardTemplate, Node& hook);
  /// An id that nothing else claims is a costume's.
  static RewardFrameTypeId IdentifyRewardType(const Reward& reward);

  /// Shows what the reward was drawn as, if that was something else; or its extra reward, if asked to; or
  /// else the reward. `rewardSource` is for analytics.
  void Setup(Reward reward, bool loadVisualEffect, bool configureExtra, std::string rewardSource);
  /// Includes the flip to the real or the extra reward. With nothing to play, it calls back at once.
  void PlayEffect(Action onEffectEndCallback = {});
  /// Credits the reward and its extras, once for each `Setup`.
  void ApplyReward();

  bool PlayingEffect() const { return playingEffect; }
  RewardFrameTypeId RewardType() const { return rewardType; }
  const std::string& RewardSource() const { return rewardSource; }
  const std::shared_ptr<Sprite>& DefaultBackgroundSprite() const { return defaultBackgroundSprite; }
  void SetIcon(std::shared_ptr<Sprite> sprite);
  std::optional<std::string> GetParameterValue(const std::string& parameter) override;

 private:
  struct RewardFrameElement {
    void Describe(Fields& fields);

    RewardFrameTypeId RewardType = RewardFrameTypeId::None;
    Handle<Image> RewardImage;
  };

  void OnCreate() override;
  void OnDisable() override;

  // The look (reward_frame_visuals.cpp)

  void ConfigureVisuals(const Reward& reward, bool loadVisualEffect);
  void SetAmount(const Reward& reward);
  void SetOverBarText(const std::string& rewardId);
  void SetResourceCardText();
  void ConfigureRarityBackground(const Reward& reward);
  void SelectMasks();
  std::string NameOf(const Reward& reward) const;
  void ShowTypeImages(const Reward& reward, bool loadVisualEffect);
  void LoadPicture(const Reward& reward, Image& image);
  void SetFragmentsProgress(const Reward& reward);
  void SetCostumeColor(const Reward& reward);
  void ConfigureEffect(const Image& picture);
  void ConfigureCurrency(const Reward& reward);
  bool ShowsBalance() const {
    return rewardType == RewardFrameTypeId::gd || rewardType == RewardFrameTypeId::gm;
  }

  // The reveal

  Routine Reveal();
  Routine AnimateCharacterBar();
  Routine AnimateDuplicate();
  Routine CountBalance();
  void DuplicateUpdate(const AnimatorStateInfo& state);
  void DuplicateFinish(int stateHash, int tagHash);
  void StartTally();
  void StopTally();

  void ApplyReward(const Reward& reward);
  void ShowUnlockOverlay(const std::string& rewardId);
  void ShowDeferredUnlocks();

  std::vector<RewardFrameElement> rewardElements;
  Handle<Image> iconImage;
  Handle<Label> rewardNameText;
  Handle<Label> amountText;
  Handle<CharacterProgressBar> fragmentsProgressBar;
  Handle<Image> costumeImage;
  Handle<ParticleSystem> effectToPlay;
  Handle<Node> effectPosition;
  Handle<CurrencyGroup> rewardCurrencyGroup;
  Handle<Label> resourceItemText;
  Handle<Label> overBarText;
  float duplicateRotateTiming = 1;  // The content changes in the first reported state that is this long.
  Handle<Animator> duplicatesAnimator;
  Handle<Image> rarityBackground;
  Handle<Image> rewardBackground;
  std::vector<Handle<Node>> regularMasks;
  std::vector<Handle<Node>> skillMasks;

  Color baseCostumeCircleColor;
  std::shared_ptr<Sprite> defaultBackgroundSprite;

  Reward configuredReward;
  std::string rewardSource;
  bool rewardApplied = false;
  bool isExtraConfigured = false;
  std::vector<std::string> deferredUnlocks;

  Reward shownReward;
  RewardFrameTypeId rewardType = RewardFrameTypeId::None;
  int rewardLevel = 0;
  Handle<ParticleSystem> effectInstance;

  RoutineHandle reveal;
  bool playingEffect = false;
  bool isFlipping = false;
  bool awaitsSwap = false;
  Action onEffectEndCallback;
  EventInstance pointTallyInstance;
};

}  // namespace tarvo
