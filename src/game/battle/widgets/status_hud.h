#pragma once

#include <functional>
#include <string>

#include "engine/audio/mixer.h"
#include "engine/scene/behaviour.h"
#include "game/shell/screens/screen_status_bar.h"

namespace tarvo {

class Animator;
class Image;
class Label;
class TarvoButton;
class ThreeStepParticleMove;

/// The bar at the top of the menus: the main character's portrait, the two balances and the friends button.
/// `UIManager` makes it and moves it into whichever screen is active.
class StatusHud : public ScreenStatusBar {
 public:
  /// What the bar covers of the screen's top, in canvas units.
  static constexpr float HEIGHT = 150;

  /// Opens the shop at a tab, for the bar's buttons that lead there. The shop (`Store`) fills it in.
  static inline void (*OpenShop)(int tab) = nullptr;

  void Describe(Fields& fields) override;

  void Show(bool show, bool interactable) override;
  /// The bar takes input only while the tutorial allows it too.
  void SetInteractable(bool interactable);
  /// True allows input.
  void SetTutorialBlocksInteractability(bool value);
  void ResetTutorialOverride();
  void ShowToShopButtons(bool show);
  void HideInfoBoxes();

  void UpdateFromUserData();
  /// The portrait of one of the player's characters, in the costume and colour that it wears now.
  void LoadIcon(const std::string& characterId);
  /// The portrait shown, again in the look that its character wears now.
  void RefreshIcon() { LoadIcon(shownCharacterId); }
  /// `amount` is the new balance.
  void AddHardCurrency(int amount, bool animate) { ShowBalance(hard, amount, animate); }
  void AddSoftCurrency(int amount, bool animate) { ShowBalance(soft, amount, animate); }

  void PlayReachedEffect();
  /// Flies sparks from a world position to the counter of "GM" or "GD".
  void AnimateFromScreenPosition(Vec3 start, std::string_view element, std::function<void()> onMoveFinish);
  Vec3 GetWorldPosition(float x, float y) const;

  void TogglePlayerProfile();
  void OnHardCurrencyClicked();
  void OnSoftCurrencyClicked();
  void OnShopButtonClicked(int tab);

  Handle<TarvoButton> ProfileButton;
  Handle<TarvoButton> AddSoftCurrencyButton;
  Handle<TarvoButton> AddHardCurrencyButton;

 protected:
  void OnCreate() override;
  void Start() override;
  void LateUpdate() override;
  void OnDisable() override;

 private:
  /// All that the bar has for one currency.
  struct Counter {
    void Describe(Fields& fields);

    Handle<Label> Text;
    float AnimationTime = 1;
    Handle<Animator> Pulse;
    Handle<ThreeStepParticleMove> AddEffectPrefab;
    Handle<Node> EffectDestination;
    Handle<Node> InfoLocation;

    Handle<ThreeStepParticleMove> AddEffect;
    RoutineHandle Counting;
    int Balance = 0;  ///< What it shows, or counts towards.
  };

  Counter* CounterFor(std::string_view currencyCode);
  void OnVirtualCurrencyChange(const std::string& currencyCode, int amount);
  void ShowBalance(Counter& counter, int amount, bool animate);
  Routine Count(Counter* counter, int from, int to);
  void EnableInfoBox(Node& location, std::string_view key);

  Handle<TarvoButton> friendsWidgetPreference;
  Handle<Image> characterImage;
  Handle<Animator> hudAnimator;
  Counter hard;
  Counter soft;
  Handle<Node> infoBoxObject;
  Handle<Label> infoBoxText;

  EventInstance pointTallyInstance;
  bool isTallying = false;
  bool tutorialBlocksInteractability = true;
  std::string shownCharacterId;
  int latestIconRequest = 0;  ///< Only the portrait asked for last may show.
};

}  // namespace tarvo
