/*
 * Handles the store's start-up, the opening and closing of its screen, its price text and its busy
 * signal. Hooks set during static initialization let the status bar and the skill level-up reach
 * the store, while OnCreate hands Initialize to the start-up tasks. Initialize reads the seen
 * badges, loads the catalogue and then makes the purchase manager, which Busy and Update tolerate
 * being absent until then. Update drives purchases, timeouts and pending requests, and reports a
 * change of the busy state last.
 */
#include "game/shop/store.h"

#include "base/log.h"
#include "engine/os/stored_settings.h"
#include "game/backend/player/play_fab_user_data.h"
#include "game/backend/player/stored_values.h"
#include "game/backend/skills/skill_level_up_manager.h"
#include "game/battle/widgets/status_hud.h"
#include "game/content/download/startup_tasks.h"
#include "game/shell/screens/ui_manager.h"
#include "game/shop/shop_screen.h"

namespace tarvo {
namespace {

const RegisterComponent<Store> REGISTRATION("Store");

// The constant exists for the side effect of its initializer, which installs the hook before any
// store is created. The store is therefore looked up when the hook is called, not here.
[[maybe_unused]] const bool OPENS_FROM_THE_STATUS_BAR = [] {
  StatusHud::OpenShop = [](int tab) { Store::instance()->OpenShop(tab); };
  return true;
}();

[[maybe_unused]] const bool OFFERS_WHAT_A_LEVEL_UP_LACKS = [] {
  SkillLevelUpManager::OpenSkillShop = [] {
    Store::instance()->OpenShop(static_cast<int>(Store::CatalogIndex::Skills));
  };
  SkillLevelUpManager::ConvertCurrency = [](const std::string& currency, int amount, Store::Action onSuccess,
                                            Store::Action onFail, Store::Action onCancel) {
    Store::instance()->ShowConversionPopup(currency, amount, std::move(onSuccess), std::move(onFail),
                                           std::move(onCancel));
  };
  return true;
}();

/// The currencies that have a picture in the labels' sprite list, in its order.
constexpr std::array<std::string_view, 2> CURRENCY_ICONS = {tarvocore::HardCurrencyPlayFabKey,
                                                            tarvocore::SoftCurrencyPlayFabKey};

}  // namespace

void Store::OnCreate() {
  Singleton::OnCreate();
  StartupTasks::Current().InitializeStore = WhileAlive(this, [this](const StartupTasks::Done& done) {
    // The argument of done means failure: success passes false and an error passes true.
    Initialize([done] { done(false); }, [done] { done(true); });
  });
}

void Store::Describe(Fields& fields) {
  fields.Optional("EnoughCurrencyTextColor", EnoughCurrencyTextColor);
  fields.Optional("NotEnoughCurrencyTextColor", NotEnoughCurrencyTextColor);
}

void Store::Initialize(Action onStoreLoaded, Action onFailed) {
  using Ids = std::vector<std::string>;
  SeenBadges = ParseStored<Ids>(StoredSettings::GetString(SEEN_BADGES_PREFS_KEY)).value_or(Ids());
  RegisterBadges();
  UpdateShopCatalog(
      [this, onStoreLoaded] {
        // A repeated Initialize keeps the existing manager, so its purchases in progress are not
        // lost.
        if (!purchaseManager) InitPurchaseManager();
        CallIfSet(onStoreLoaded);
      },
      [onFailed](const std::string& message, BackendErrorCode) {
        Log::Error("Failed to initialize store: {}", message);
        CallIfSet(onFailed);
      });
}

void Store::OpenShop(int catalognumber) {
  // Stored before the screen is requested, because a new screen opens on this tab. An open screen
  // changes tab only if no description or confirmation is showing.
  InitialCatalog = catalognumber;
  if (!Shop) {
    UIManager::instance()->ShowScreen<ShopScreen>(ScreenNames::Shop, {}, [](ShopScreen& shop) {
      shop.onCloseShop.Subscribe(instance().Get(), &Store::OnCloseShop);
    });
  } else if (!Shop->IsShowingDescription() && !Shop->IsShowingConfirmPopup) {
    Shop->OnTabChange(catalognumber);
  }
}

void Store::OnCloseShop() {
  Shop = nullptr;
  // Rebuilt rather than extended, so ids no longer on sale drop out. If A and B were seen and B
  // and C are now badged, B and C are stored.
  SeenBadges.clear();
  for (const CatalogItemPtr& item : ItemsOnSale()) {
    if (item->IsBadged || item->IsOffer) SeenBadges.push_back(item->ItemID);
  }
  StoredSettings::SetString(SEEN_BADGES_PREFS_KEY, ToJson(SeenBadges).Dump());
  onShopBack();
}

bool Store::Busy() const {
  return updatingCatalog || showingConversionPopup || (purchaseManager && purchaseManager->Busy());
}

std::string Store::GetValueWithVirtualCurrencyIcon(float value, std::string_view currencyCode,
                                                   bool setColorIfNotEnoughAvailable) {
  const auto icon = std::ranges::find(CURRENCY_ICONS, currencyCode);
  const bool hasIcon = icon != CURRENCY_ICONS.end();
  std::string text = fmt::format("{}", value);
  if (setColorIfNotEnoughAvailable) {
    // A currency without an icon counts as payable, since no balance is looked up for it. The
    // others are compared with the player's balance, and an exact match is enough.
    const bool canPay = !hasIcon || PlayFabUserData::instance()->GetCurrencyValue(
                                        std::string(currencyCode)) >= static_cast<double>(value);
    const Color color = canPay ? instance()->EnoughCurrencyTextColor : instance()->NotEnoughCurrencyTextColor;
    text = fmt::format("<color={}>{}</color>", color.ToHex(), text);
  }
  return hasIcon ? fmt::format("<sprite={}>{}", icon - CURRENCY_ICONS.begin(), text) : text;
}

void Store::Update() {
  if (purchaseManager) purchaseManager->Update();
  UpdatePurchaseTimeout();
  RequestManagementUpdate();
  BusyStateBroadcastUpdate();
}

void Store::BusyStateBroadcastUpdate() {
  // Wider than Busy, as it includes the lock after a purchase. The new state is stored before the
  // event is raised, and frames without a change raise nothing: idle, busy, busy, idle gives two
  // events.
  const bool isBusy = Busy() || (purchaseManager && !purchaseManager->PurchasePossible());
  if (std::exchange(PrevBusyState, isBusy) != isBusy) OnBusyStateChange(isBusy);
}

}  // namespace tarvo
