#pragma once

#include "core/progression/reward.h"
#include "core/progression/title_records.h"
#include "game/shell/screens/tarvo_screen.h"

namespace tarvo {

class BadgeComponent;
class GachaRewardsScreen;
class HomePromoContainer;

/// The hub that the player reaches after start-up and after leaving a mode. It takes no options.
class HomeScreen : public TarvoScreen {
 public:
  static constexpr const char* PROMO_ASSET_BUNDLE = "promo_home";

  /// Loads the content packages that the set-up reads, for a moment just before the screen opens. A scene
  /// load in between would unload them again.
  static void PreparePackages();
  /// Starts a ranked search. The home screen sits below the matchmaking, which fills it in.
  static inline void (*StartRankedSearch)() = nullptr;

  void Describe(Fields& fields) override;
  void SetInteractable(bool isActive) override;

  void Exposed_OpenWorldTourScreen();
  void Exposed_OpenMultiplayerScreen();
  /// Straight to a ranked match, with no lobby between.
  void Exposed_SearchForOpponent();
  void Exposed_OpenArcadeScreen();
  void Exposed_OpenCharacterSelectionScreen();
  void Exposed_FriendsScreen();
  void Exposed_ShowNewsFeed();
  void Exposed_OnShopClick();
  void Exposed_ShowSettings();
  /// Passes a tap on to the chest of the log-in gift.
  void BackgroundTap();

 protected:
  Routine Init(ScreenOptions options) override;
  void OnStart() override;

 private:
  void InitializePromoBanners();
  Routine LoadPromoAsset(tarvocore::PromoEvent promo);
  bool CheckLoginReward();
  Routine PresentGift(tarvocore::StartupGift gift);
  Routine StartGatchaRewards(std::vector<tarvocore::Reward> rewards);
  /// Takes the chest of the gift and the shade beneath it away.
  void CloseGachaScreenOverlay();
  /// Tells the player when real-money purchases wait to be delivered.
  void CheckForPendingPurchases();

  Handle<TarvoScreen> SettingsOverlay;
  Handle<HomePromoContainer> PromoContainer;
  Handle<BadgeComponent> ShopBadge;
  Handle<BadgeComponent> CharBadge;
  Handle<BadgeComponent> NewsBadge;
  Handle<Node> friendsWidgetPrefrence;
  Handle<Node> DarkBackground;

  int loadingPromoCount = 0;
  Handle<GachaRewardsScreen> GachaScreenOverlay;
};

}  // namespace tarvo
