#pragma once

#include "game/shell/screens/tarvo_screen.h"

namespace tarvo {

class Animator;
class BadgeComponent;
class Image;
class Label;

/// The bar on the tutorial's home screen: how many of the tutorial's battles are won. It grows to each new
/// win once; later it shows the count at once.
class TutorialProgressWidget : public Component {
 public:
  static constexpr std::string_view TUTORIAL_PROGRESS_BAR_ANIMATED_PLAYER_PREFS_KEY =
      "TutorialProgressWidgetAnimated";

  void Describe(Fields& fields) override;
  void StartProgressBarAnimation();

  /// The counts that the bar shows: battles won of all the tutorial's battles.
  struct Progress {
    int Won = 0;
    int Total = 0;
  };
  static Progress CurrentProgress();

 protected:
  void OnDisable() override;

 private:
  Routine FillRoutine();
  void ShowCount(int won, int total);

  Handle<Label> mainText;
  Handle<Label> subText;
  Handle<Label> progressText;
  Handle<Image> progressBar;
  float fillDuration = 0.5f;
  Handle<Animator> barGlowAnimator;
  RoutineHandle fillRoutine;
};

/// The main menu while the main tutorial is unfinished: the next tutorial battle, the team, the shop and the
/// settings.
class TutorialHomeScreen : public TarvoScreen {
 public:
  void Describe(Fields& fields) override;

  void Exposed_TutorialBattleButtonClicked();
  void Exposed_OpenCharacterSelectionScreen();
  void Exposed_OnShopClick();
  void Exposed_ShowSettings();

 protected:
  Routine Init(ScreenOptions options) override;
  void OnStart() override;
  void OnUpdate() override;

 private:
  Handle<TutorialProgressWidget> progressWidget;
  Handle<TarvoScreen> settingsOverlay;
  std::vector<Handle<BadgeComponent>> CharBadges;
  /// Shown while a step of the tutorial waits for the next battle to be asked for.
  Handle<Node> battleButton;
};

/// A screen with nothing on it, for a step that needs one.
class TutorialScreen : public TarvoScreen {
 protected:
  Routine Init(ScreenOptions options) override;
};

}  // namespace tarvo
