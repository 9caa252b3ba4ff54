#pragma once

#include "core/progression/shop.h"
#include "game/shell/screens/tarvo_screen.h"
#include "game/shop/store.h"

namespace tarvo {

class Animator;
class GachaRewardsScreen;
class Image;
class Label;
class LoadoutWidget;
class RewardsSummaryScreen;
class ShopButton;
class ShopConfirmation;
class ShopOfferCountdown;
class ShopSceneManager;
class Sprite;
class TarvoButton;

/// The shop: shelves of cards and currency packs in front of a stall of the lantern market, a row of chests,
/// the featured character, the special offer and the countdown to new cards. It is opened through
/// `Store::OpenShop` and takes no options. Each topic below has its own source file.
class ShopScreen : public TarvoScreen {
 public:
  enum class StoreTab { Cards, Chests, Currency };
  using CatalogItemPtr = tarvocore::CatalogItemPtr;
  using Rewards = std::vector<tarvocore::Reward>;
  using RewardLists = std::vector<Rewards>;

  static constexpr const char* GACHASPERRARITYKEY = "RankedGacha";
  static constexpr const char* GACHACONTENTSKEY = "GachaContents";
  static constexpr const char* ITEM_INTRO_TRIGGER = "PlayIntro";
  static constexpr const char* ITEM_OUTRO_TRIGGER = "PlayOutro";
  static constexpr const char* ITEM_PROMOAVAILABLE_BOOL = "PromoAvailable";
  static constexpr const char* TUTORIAL_IDENTIFIER_GACHA_SUFFIX = "_button";

  /// The scene objects shown only on one tab.
  struct StoreTabElements {
    StoreTab StoreTabConfig = StoreTab::Cards;
    std::vector<Handle<Node>> ObjectsEnabled;

    void Describe(Fields& fields);
  };

  void Describe(Fields& fields) override;
  void Unload() override;

  Event<> onCloseShop;
  /// The tab on show; -1 before the first.
  int CurrentCatalogIndex = -1;
  bool IsShowingConfirmPopup = false;

  bool IsShowingDescription() const;
  void OnTabChange(int tab);
  /// Rewards are on show, which blocks tabs, purchases and leaving.
  bool ShowingRewards() const;
  void OpenConfirmationPopup(const CatalogItemPtr& item, int index,
                             const tarvocore::GachaDefinition* gachaDefinition);
  void OnConfirmPopupClosed();
  void SetStatusHudInteractability(bool interactable);
  void SetWaitingIconState(bool shown);
  void SetPurchaseOriginPosition(Vec3 position) { purchaseOriginPosition = position; }
  /// The neighbour of `configured` among the chests or the shelves, round at both ends.
  CatalogItemPtr GetNextItem(bool next, const CatalogItemPtr& configured) const;
  /// Reloads the catalogue and refreshes the tiles; the reload callback gets the item now at that place.
  void ReloadCatalog(int itemIndex, Store::CatalogIndex catalog,
                     std::function<void(const CatalogItemPtr&)> onReload, Store::FailureCallback onFailure);
  /// Flies the currency into the status bar and adds it to the wallet; any other currency is only added.
  void ShowCurrencyReward(const tarvocore::Reward& reward, std::function<void()> onFinish);
  void ShowCurrencyReward(const tarvocore::Reward& reward, Vec3 origin, std::function<void()> onFinish);
  void ShowRewards(const Rewards& rewards, bool applyRewards, std::function<void()> onClose);
  void ShowGachaReward(const Rewards& rewards, Handle<Node> chestTemplate, bool applyRewards,
                       std::function<void()> onFinish);
  void ShowOfferReward(RewardLists rewards, std::function<void()> onFinish);
  void ShowOfferRewardAndReload(RewardLists rewards);
  const std::vector<Handle<Node>>& GetGachaPrefabs() const { return GachaPrefabs; }
  Handle<ShopSceneManager> SceneManager() const { return ShopSceneManagerInstance; }

  void Exposed_CloseShop();
  void Exposed_OnTapGachaBackground();

 protected:
  Routine Init(ScreenOptions options) override;
  void OnStart() override;
  void OnDisable() override;
  void OnAfterSnapshot() override;

 private:
  void Initialize(int firstTab);
  void SetCharacter();
  void SetGacha();
  void SetCatalog(int tab);
  void SetOffer();
  void SetTimer();
  void SetRealMoneyNotice();
  void OnOfferExpired();
  void PlayItemsAnimation(bool intro);
  /// The shelves go before the screen does.
  Routine ExitAfterOutro();
  /// Opens the item's panel once the still behind it has been taken.
  Routine OpenOverBlur(CatalogItemPtr item, int index, const tarvocore::GachaDefinition* gachaDefinition);
  /// A blurred still of the shop under the scrim, which then stands still behind a panel or a chest.
  Routine SnapshotBackground();
  void HideBackgroundBlur();
  Routine RunGachaReward(Rewards rewards, Handle<Node> chestTemplate, bool applyRewards,
                         std::function<void()> onFinish);
  Routine RunOfferReward(RewardLists rewards, std::function<void()> onFinish);
  void OnRealMoneyPurchaseSuccess(const RewardLists& earned);
  void OnRealMoneyPurchaseFailed(const PurchaseManager::PurchaseError& error);
  void OnRealMoneyPurchaseDeferred();
  void OnDescriptionClose(const std::optional<std::string>& characterId);
  void Exposed_ShowCards() { OnTabChange(static_cast<int>(StoreTab::Cards)); }
  void Exposed_ShowChests() { OnTabChange(static_cast<int>(StoreTab::Chests)); }
  void Exposed_ShowCurrency() { OnTabChange(static_cast<int>(StoreTab::Currency)); }

  // Set in the template
  Handle<LoadoutWidget> LoadoutWidgetPrefab;
  Handle<ShopButton> ItemButtonPrefab;
  Handle<ShopButton> ItemGachaButtonPrefab;
  Handle<Node> ItemsContainer;
  Handle<Node> SceneRoot;
  Handle<ShopConfirmation> ShopPurchase;
  Handle<ShopConfirmation> GachaPurchase;
  Handle<ShopConfirmation> OfferPurchase;
  Handle<Node> BackgroundBlur;
  Handle<Node> GachaBackground;
  std::vector<std::string> RarityOrder;
  std::vector<Handle<TarvoButton>> TabButtons;
  std::vector<Handle<Node>> ButtonContainers;
  Handle<ShopButton> OfferButton;
  Handle<ShopButton> CharacterButton;
  Handle<ShopOfferCountdown> OfferCountdown;
  Handle<ShopOfferCountdown> ShopCountdown;
  Handle<ShopSceneManager> ShopSceneManagerPrefab;
  std::shared_ptr<Sprite> SelectedSprite;
  std::shared_ptr<Sprite> UnselectedSprite;
  Color SelectedColor = Color::White();
  Color UnselectedColor = Color::White();
  Handle<Animator> ItemsAnimator;
  Handle<Node> WaitingForServerIcon;
  std::vector<StoreTabElements> TabElementsToConfigure;
  /// Says what the gem packs cost, or that nothing can be bought for real money here.
  Handle<Label> RealMoneyNotice;

  // While open
  std::vector<Handle<ShopButton>> MainShelvesButtons;
  std::vector<Handle<ShopButton>> GachaButtons;
  std::vector<CatalogItemPtr> configuredItems;
  std::vector<CatalogItemPtr> gachaItems;
  Handle<ShopSceneManager> ShopSceneManagerInstance;
  std::vector<Handle<Node>> GachaPrefabs;
  std::shared_ptr<const void> chestAssets;
  Handle<RewardsSummaryScreen> RewardSummary;
  Handle<GachaRewardsScreen> GachaScreen;
  bool showingRewards = false;
  bool leaving = false;
  Vec3 purchaseOriginPosition{};
  bool resolvePendingPurchases = false;
  bool updatingStore = false;
  bool checkingPending = false;
  bool loadingChests = false;
};

}  // namespace tarvo
