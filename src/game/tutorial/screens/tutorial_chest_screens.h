#pragma once

#include <optional>

#include "core/progression/reward.h"
#include "game/shell/screens/tarvo_screen.h"

namespace tarvo {

class Animator;
class Button;
class CanvasGroup;
class GachaRewardsScreen;
class Label;

/// The chest that the first tutorial battle opens with: it holds the game's first character, shown as new.
/// The chest screen above it takes no taps, so the screen's advance button passes them on.
class TutorialChestAnimationScreen : public TarvoScreen {
 public:
  static constexpr std::string_view INITIAL_CHARACTER_ID = "vekt_01";

  void Describe(Fields& fields) override;
  void Unload() override;

  void AdvanceAnimation();
  void AnimationFinished();

 protected:
  Routine Init(ScreenOptions options) override;

 private:
  struct Progress {
    int Level = 0;
    int Fragments = 0;
  };

  Routine OpenChest();
  void RestoreCharacter();

  Handle<Animator> ChestAnimator;
  Handle<Button> AdvanceButton;
  Handle<GachaRewardsScreen> gachaRewardsScreen;
  RoutineHandle openChestCoroutine;
  bool isFinished = false;
  /// The character's own level and fragments while the reveal shows it at 0.
  std::optional<Progress> hiddenProgress;
};

/// The chest of a tutorial milestone, "tutorial_complete" or "skill_upgrade". The server says what it holds
/// and whether it was opened before, in which case it is shown and not granted again.
///
/// Options: the chest's name, and the text keys of its title, description and subtitle.
class TutorialCompleteChestAnimationScreen : public TarvoScreen {
 public:
  static constexpr float WAIT_TIME = 2.0f;
  static constexpr std::string_view UPGRADE_SKILL_CHEST = "skill_upgrade";
  static constexpr std::string_view TUTORIAL_COMPLETE_CHEST = "tutorial_complete";

  void Describe(Fields& fields) override;

  void AdvanceAnimation();
  void AnimationFinished();
  /// Asks the server for the chest. Nothing is sent for a name that is no chest's.
  void GetTutorialChest(const std::string& tutorialKey,
                        std::function<void(tarvocore::TutorialChestData)> callback);
  void CompleteStep();

 protected:
  Routine Init(ScreenOptions options) override;

 private:
  Routine OpenChest();
  Routine CloseAfterWait();
  /// The chest could not be had: the player may ask again, or leave without it.
  void OfferRetry();

  Handle<Button> AdvanceButton;
  Handle<CanvasGroup> TitleLabel;
  float FadeOutDuration = 0.4f;
  Handle<Label> TitleTextLabel;
  Handle<Label> SubtitleTextLabel;
  Handle<Label> DescriptionTextLabel;
  Handle<GachaRewardsScreen> gachaRewardsScreen;

  std::string chestKey;
  std::optional<tarvocore::TutorialChestData> rewardFromServer;
  RoutineHandle openChestCoroutine;
  bool isSkillUpgrade = false;
  bool isFinished = false;
};

}  // namespace tarvo
