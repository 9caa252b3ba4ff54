#pragma once

#include "core/progression/shop.h"
#include "engine/localization/localization.h"
#include "game/backend/badges/badge_manager.h"
#include "game/characters/team_shop.h"
#include "game/shop/purchase_manager.h"

namespace tarvo {

class ShopScreen;

/// Owns the shop: its catalogue, the purchases made from it, and the offer to buy missing currency. It lives
/// in the boot scene for the whole run, and is initialized among the start-up tasks. Each topic below has
/// its own source file.
///
/// The backend sets every price. Whoever buys an item mirrors its price and its rewards in the player's
/// state; only a conversion is mirrored here. Any callback may be empty. It is also the `TeamShop` that the
/// team's screens ask.
class Store : public TeamShop, public ParameterProvider {
 public:
  using Action = std::function<void()>;
  using FailureCallback = std::function<void(const std::string& message, BackendErrorCode code)>;
  using Catalog = tarvocore::Catalog;
  using CatalogItem = tarvocore::CatalogItem;
  using CatalogItemPtr = tarvocore::CatalogItemPtr;
  using ConversionRate = tarvocore::ConversionRate;
  using GachaDefinition = tarvocore::GachaDefinition;
  using GachaSlot = tarvocore::GachaSlot;
  using ItemBasicPricing = tarvocore::ItemBasicPricing;
  using RarityBasedPricing = tarvocore::RarityBasedPricing;
  using StoresData = tarvocore::StoresData;

  enum class CatalogIndex { None = -1, Skills, Gems, Gold, Character, Gacha };

  struct PurchaseRequest : ItemBasicPricing {
    std::string ItemID;
    int ColorID = 0;
    int Amount = 1;
  };

  static constexpr const char* SEEN_BADGES_PREFS_KEY = "SHOPBADGESSEEN";
  static constexpr float PURCHASE_TIMEOUT_TIME = 3;

  /// Empty when no scene holds one.
  static Handle<Store> instance() { return TeamShop::instance().As<Store>(); }

  /// True while the store is `Busy`, and during the lock that follows a purchase.
  Event<bool> OnBusyStateChange;
  /// What a real-money purchase delivered: a list for each content of each purchase, or none at all when
  /// there was nothing to deliver.
  Event<const std::vector<std::vector<tarvocore::Reward>>&> OnRealMoneyPurchaseSucessful;
  Event<const PurchaseManager::PurchaseError&> OnRealMoneyPurchaseFailed;
  Event<> OnRealMoneyPurchaseDeferred;
  /// The shop screen has closed.
  using ShopBackHandler = Event<>;
  ShopBackHandler onShopBack;

  void Describe(Fields& fields) override;

  // Start-up, the shop screen and prices

  /// The open shop screen, which sets itself.
  Handle<ShopScreen> Shop;
  /// The tab that it opens on.
  int InitialCatalog = 0;

  /// Nothing can be bought until this has succeeded. It may be called again after a failure.
  void Initialize(Action onStoreLoaded, Action onFailed = {});
  void OpenShop(int catalognumber) override;
  bool IsShopOpen() const override { return Shop.Get() != nullptr; }
  /// Marks all that is badged as seen.
  void OnCloseShop();
  bool Busy() const override;
  /// A price as markup, with its currency's icon and, if asked, coloured by whether the player can pay it.
  static std::string GetValueWithVirtualCurrencyIcon(float value, std::string_view currencyCode,
                                                     bool setColorIfNotEnoughAvailable);
  std::string PriceText(float value, std::string_view currencyCode,
                        bool setColorIfNotEnoughAvailable) const override {
    return GetValueWithVirtualCurrencyIcon(value, currencyCode, setColorIfNotEnoughAvailable);
  }

  // The catalogue. What is not loaded is null. A plain pointer is good until the next load.

  void UpdateShopCatalog(Action onUpdateFinish = {}, FailureCallback onUpdateFailed = {});
  const Catalog* GetCatalog(CatalogIndex catalogID) const;
  const Catalog* GetGachaCatalog() const { return GetCatalog(CatalogIndex::Gacha); }
  /// These two are by rarity name.
  const std::map<std::string, std::string>* GetGachaPerRarity() const;
  const std::map<std::string, GachaDefinition>* GetGachaContents() const;
  const GachaDefinition* GetOfferGachaDefinition(const std::string& gachaName) const;
  bool IsGacha(std::string_view itemId) const;
  CatalogIndex GetCatalogIndexOfItem(std::string_view itemId) const;
  CatalogItemPtr GetOffer() const;
  std::optional<ItemBasicPricing> GetCostumePricing(std::string_view costumeId) const override;
  std::optional<ItemBasicPricing> GetColorPricing() const override;
  DateTime ShopStartDate() const;
  DateTime ShopExpirationDate() const;
  DateTime OfferEndDate() const;
  int MultiplePurchaseAmount() const;

  // Badges

  std::vector<std::string> SeenBadges;

  /// New, and not yet seen.
  bool IsBadged(const CatalogItem& catalogItem) const;
  /// Answers for a catalogue item object, which a badge's text parameters never are: on a badge it is 0.
  /// `IsBadged` answers for an item.
  void ItemCheck(const BadgeParameters& parameters, BadgeManager::ValueCallback onCheckFinished) const;
  void AllItemsCheck(const BadgeParameters& parameters, BadgeManager::ValueCallback onCheckFinished) const;

  // Purchases. Each request that is sent ends in `OnPurchaseSucessful` or `OnPurchaseFailed`.

  /// Without `instantBuy` the request waits a moment, so that further taps on the item can join it, and
  /// `onDeferred` is called at once.
  void PurchaseItem(const std::string& itemId, const std::string& currency, int price, int purchaseAmount,
                    int colorId, bool instantBuy, const DeferredCallback& onDeferred);
  void PurchaseItem(const CatalogItem& itemToPurchase, const std::string& currency, int purchaseAmount,
                    bool instantBuy, const DeferredCallback& onDeferred);
  void PurchaseItem(const CatalogItem& itemToPurchase, const std::string& currency, bool instantBuy,
                    const DeferredCallback& onDeferred);
  void PurchaseItem(const std::string& itemId, const std::string& currency, int price, int colorId,
                    bool instantBuy, const DeferredCallback& onDeferred) override;
  void SendPurchaseRequest(const PurchaseRequest& request);
  bool HasPendingRequests() const { return CurrentRequest.has_value(); }
  bool PurchasingPossible() const { return purchaseManager && purchaseManager->PurchasePossible(); }
  // Real money, through the platform store. Each purchase ends in one of the three real-money events.

  /// Ignored while the store is busy. The currency is always "RM".
  void RealMoneyPurchaseItem(const CatalogItem& itemToPurchase, const std::string& currency);
  /// The platform store's price text and currency code; "0" and "RM" while it cannot sell the item.
  std::string GetRealMoneyPrice(const CatalogItem& catalogItem) const;
  /// Nothing can be bought for real money: the platform store could not start.
  bool RealMoneyUnavailable() const;
  std::string GetRealMoneyCurrency(const CatalogItem& catalogItem) const;
  /// Answers whether real-money purchases wait to be delivered.
  void CheckPendingRealMoneyPurchases(const std::function<void(bool)>& resultAction) const;
  /// Delivers what waits; the shop calls it when it starts.
  void ProcessPendingRealMoneyPurchases();

  // Conversion

  /// Offers to buy missing currency, and ends in exactly one of the three callbacks. It fails at once for an
  /// unknown id, and while another conversion is open.
  void ShowConversionPopup(const std::string& conversionId, int conversionAmount, Action onSuccess,
                           Action onFail, Action onCancel);
  /// Tells the player, after `PURCHASE_TIMEOUT_TIME`, that the answer is late.
  void StartPurchaseTimeout();
  void CloseTimeOutPopup();
  std::optional<std::string> GetParameterValue(const std::string& parameter) override;

 private:
  void OnCreate() override;
  void Update() override;
  void BusyStateBroadcastUpdate();
  /// Made once, after the first catalogue.
  void InitPurchaseManager();
  /// A completed platform purchase may be delivered only while the shop is open.
  bool OnProcessPurchaseReceived() const;
  // The purchase manager's three ends of a real-money purchase, each raised as the event of its name.
  void RealMoneyPurchaseSuccessfulCallback(const PurchaseManager::DeliveredPurchases& delivered);
  void RealMoneyPurchaseFailedCallback(const PurchaseManager::PurchaseError& error);
  void RealMoneyPurchaseDeferred();
  void AdoptCatalog(StoresData contents);
  /// The items of the five catalogues, in order, and the offer.
  Catalog ItemsOnSale() const;
  void RegisterBadges();
  void RequestManagementUpdate();
  Routine OfferConversion(std::string conversionId, ConversionRate rate, Action onCancel);
  void ConvertCurrency(const std::string& conversionId);
  void OnConversionSuccess(const PurchaseManager::ConversionResult& result);
  void OnConversionFailure();
  void UpdatePurchaseTimeout();

  Color EnoughCurrencyTextColor = Color::White();
  Color NotEnoughCurrencyTextColor = {1, 0, 0, 1};

  std::map<CatalogIndex, Catalog> loadedCatalogs;
  std::optional<StoresData> configuredStore;
  std::unique_ptr<PurchaseManager> purchaseManager;
  bool updatingCatalog = false;
  bool PrevBusyState = false;

  std::optional<PurchaseRequest> CurrentRequest;
  float TimeSinceLastRequest = 0;
  float TimeUntilRequestSent = 1;

  bool showingConversionPopup = false;
  int ConvertAmount = 0;
  int ConvertPrice = 0;
  Action OnConvertSuccess;
  Action OnConvertFail;
  float PurchaseTimeOutTimer = 0;
  bool IsTimeOutTimerActive = false;
};

}  // namespace tarvo
