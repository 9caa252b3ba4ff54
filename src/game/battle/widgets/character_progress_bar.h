#pragma once

#include "game/battle/rewards/reward_frame_type_id.h"
#include "game/shell/controls/advanced_progress_bar.h"

namespace tarvo {

class Animator;
class Label;

/// The fragments that the player has of a character or a skill, out of those that its next level needs. An id
/// that the player has no record of leaves the bar as it is.
class CharacterProgressBar : public AdvancedProgressBar {
 public:
  void Describe(Fields& fields) override;

  /// `rewardType` is `skill` or `ch`.
  void Configure(std::string characterOrSkillID, RewardFrameTypeId rewardType);
  /// Counts to a new total, then reads the player's record again and calls back with the progress. Setting
  /// the progress meanwhile calls back early.
  void Animate(int nFragments, const std::string& characterOrSkillID,
               std::function<void(float)> onFinished = {});

 protected:
  void OnCreate() override;
  void OnEnable() override { ShowText(true); }
  void OnDisable() override { ShowText(false); }
  void Start() override;

 private:
  struct Standing {
    float ProgressAt(int count) const;
    std::string TextAt(int count) const;

    int Fragments = 0;
    int Needed = 0;
    bool IsMax = false;
    bool IsLocked = false;
  };

  std::optional<Standing> StandingOf(const std::string& id) const;
  void ShowText(bool show);
  void ShowReady(const Standing& standing, int count);
  void ShowCount(const Standing& standing, int count);
  void FinishAnimation(float finalProgress);

  Handle<Label> fragmentsText;
  Handle<Animator> elementsAnimator;
  /// Shown while the fragments are enough for the next level, which then waits only for the player.
  Handle<Node> readyMarker;

  std::string configuredID;
  RewardFrameTypeId configuredType = RewardFrameTypeId::ch;
  bool isConfigured = false;
  bool isCounting = false;
  int shownCount = 0;
  /// The standing that an animation began from, and the count that it goes to.
  std::optional<std::pair<Standing, int>> countingTo;
  std::function<void(float)> onAnimationFinished;
};

}  // namespace tarvo
