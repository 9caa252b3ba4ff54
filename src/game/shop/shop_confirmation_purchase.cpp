// Buying from the confirmation panel. Cards and packs bought with virtual currency are paid for and shown at
// once, before the store sends them together; chests and offers are paid for once the store reports success.
#include "base/log.h"
#include "engine/anim/animator.h"
#include "game/backend/analytics/tarvo_event.h"
#include "game/backend/game_data.h"
#include "game/backend/player/play_fab_user_data.h"
#include "game/battle/character/character_loader.h"
#include "game/battle/widgets/character_progress_bar.h"
#include "game/shell/controls/tarvo_button.h"
#include "game/shell/network/connectivity_manager.h"
#include "game/shell/screens/ui_manager.h"
#include "game/shop/shop_assets.h"
#include "game/shop/shop_confirmation.h"
#include "game/shop/shop_screen.h"
#include "game/shop/shop_skill_purchase_frame.h"
#include "game/shop/store.h"

namespace tarvo {
namespace {

constexpr const char* CLOSE_TERM = "IDS_TARVO_D01_UI_SYSTEMS_BTN_CLOSE";

// May come back null, so callers test it before use.
Handle<ShopScreen> Shop() {
  return Store::instance()->Shop;
}

// Does nothing while there is no shop, so callback paths can call it without a test of their own.
void SetStatusBar(bool interactable) {
  if (const auto shop = Shop()) shop->SetStatusHudInteractability(interactable);
}

bool IsCurrency(const std::string& id) {
  return id == tarvocore::SoftCurrencyPlayFabKey || id == tarvocore::HardCurrencyPlayFabKey;
}

}  // namespace

// Buys one unit of the shown item along one of three paths. Real money goes straight to the store
// and nothing is deducted here. Chests and offers are ordered as instant buys and deducted in
// OnPurchaseSuccess. The other forms are deducted here first, and OnPurchaseItemDeferred then
// shows what they brought.
void ShopConfirmation::OnPurchaseClick() {
  const auto store = Store::instance();
  // A click is dropped while the panel closes, the store is busy, a catalog reload is pending or
  // rewards are on show, because the item's price and tier may be about to change.
  if (closing || !configuredCatalogItem || store->Busy() || !store->PurchasingPossible() ||
      waitingForCatalogUpdate || ShowingRewards()) {
    return;
  }
  const tarvocore::CatalogItem& item = *configuredCatalogItem;
  // The status bar stays locked until the purchase is settled. The shortage branch below, the
  // reward callbacks, a finished reload and OnPurchaseFailed each unlock it.
  SetStatusBar(false);
  if (item.Currency == tarvocore::REAL_MONEY_CURRENCY) {
    if (const auto shop = Shop()) shop->SetWaitingIconState(true);
    return store->RealMoneyPurchaseItem(item, tarvocore::REAL_MONEY_CURRENCY);
  }
  const Form form = FormOf(item);
  const bool instantBuy = form == Form::Gacha || form == Form::Offer;
  if (!instantBuy && !SpendVirtualCurrencyUsed()) {
    SetStatusBar(true);
    return ShowNotEnoughCurrencyPopup(item.Currency);
  }
  // Set once the balance has been lowered locally, so that a later failure knows there is
  // something to revert.
  if (!instantBuy) hasUnconfirmedPurchases = true;
  store->PurchaseItem(item, item.Currency, instantBuy,
                      WhileAlive(this, [this](int quantity) { OnPurchaseItemDeferred(quantity); }));
}

// Buys several tiers of a skill's cards in one order. It passes the same guards as
// OnPurchaseClick, but takes its price from the player's purchase count for the skill.
void ShopConfirmation::OnSkillPurchase(int amount) {
  const auto store = Store::instance();
  if (closing || !configuredCatalogItem || store->Busy() || !store->PurchasingPossible() ||
      waitingForCatalogUpdate || ShowingRewards()) {
    return;
  }
  const tarvocore::CatalogItem& item = *configuredCatalogItem;
  const auto* skill = PlayFabUserData::instance()->GetPlayerSkill(item.ItemID);
  if (!skill) return;
  // A locked skill sells one unit at the plain price, whatever amount was asked. With an amount of
  // 3, a locked skill costs item.Price and the amount becomes 1 below, while an unlocked one costs
  // the combined price of three purchases counted from PurchaseCount.
  const int price = skill->Unlocked() ? item.GetMultiplePurchasePrice(amount, skill->PurchaseCount)
                                      : static_cast<int>(item.Price);
  if (!skill->Unlocked()) amount = 1;
  if (!SpendVirtualCurrencyUsed(price)) return ShowNotEnoughCurrencyPopup(item.Currency);
  hasUnconfirmedPurchases = true;
  store->PurchaseItem(item, item.Currency, amount, false,
                      WhileAlive(this, [this](int quantity) { OnPurchaseItemDeferred(quantity); }));
}

bool ShopConfirmation::SpendVirtualCurrencyUsed() {
  return configuredCatalogItem && SpendVirtualCurrencyUsed(static_cast<int>(configuredCatalogItem->Price));
}

// Takes the price from the local balance, or changes nothing and returns false when the balance is
// too low. A balance equal to the price is enough: 100 against 100 leaves 0, while 99 is refused.
// This overload reads the configured item without a test, so the caller must make sure that there
// is one.
bool ShopConfirmation::SpendVirtualCurrencyUsed(int price) {
  auto& player = *PlayFabUserData::instance();
  const std::string& currency = configuredCatalogItem->Currency;
  if (player.GetCurrencyValue(currency) < price) return false;
  player.AddAmountOfCurrency(currency, -price, true);
  return true;
}

// The two main currencies have their own message terms; for another currency the id itself is
// passed as the message.
void ShopConfirmation::ShowNotEnoughCurrencyPopup(const std::string& currencyId) {
  const std::string message = currencyId == tarvocore::SoftCurrencyPlayFabKey
                                  ? "IDS_TARVO_D01_UI_SYSTEM_POPUP_DESC_NOTENOUGHCURRENCY_COIN"
                              : currencyId == tarvocore::HardCurrencyPlayFabKey
                                  ? "IDS_TARVO_D01_UI_SYSTEM_POPUP_DESC_NOTENOUGHCURRENCY_GEM"
                                  : currencyId;
  UIManager::instance()->ShowMessagePopup("", message, CLOSE_TERM);
}

// Applies a batched purchase to the local player state and redraws the panel before the store has
// answered. The first content id decides the branch: a character the player data knows, then a
// currency, then a skill. An item without contents or amounts is ignored.
void ShopConfirmation::OnPurchaseItemDeferred(int purchaseQuantity) {
  if (!configuredCatalogItem) return;
  const tarvocore::CatalogItem& item = *configuredCatalogItem;
  if (item.ContentIDs.empty() || item.Amount.empty()) return;
  const tarvocore::Reward reward{item.ContentIDs.front(), item.Amount.front()};
  auto& player = *PlayFabUserData::instance();
  int purchaseCount = 0;
  bool isCharacter = false;
  if (auto* character = player.GetPlayerCharacter(reward.RewardId)) {
    // The card amount depends on how many purchases came before this one, so it must be worked out
    // before PurchaseCount is raised below.
    const int cards = item.GetMultiplePurchaseAmount(purchaseQuantity, character->PurchaseCount);
    if (player.AddFragmentsToCharacter(reward.RewardId, cards))
      UIManager::instance()->ShowScreen(ScreenNames::CharacterUnlock, {reward.RewardId});
    character->PurchaseCount += purchaseQuantity;
    purchaseCount = character->PurchaseCount;
    isCharacter = true;
  } else if (IsCurrency(reward.RewardId) || reward.RewardId == tarvocore::TarvoCoinsPlayFabKey) {
    // A currency pack has no cards or tiers to redraw, so this branch returns before the panel
    // update. The status bar is unlocked by the reward's callback.
    const auto shop = Shop();
    if (!shop) return;
    if (PurchaseEffectOrigin) shop->SetPurchaseOriginPosition(PurchaseEffectOrigin->Position());
    return shop->ShowCurrencyReward(reward, [] { SetStatusBar(true); });
  } else {
    auto* skill = player.GetPlayerSkill(reward.RewardId);
    if (!skill) return;
    const int cards = item.GetMultiplePurchaseAmount(purchaseQuantity, skill->PurchaseCount);
    // Tested before the fragments are added: a skill that is still locked at this point skips the
    // buy effect, and gets the unlock screen if the fragments below bring it about.
    if (SkillPurchaseFrame && skill->Unlocked()) SkillPurchaseFrame->PlayBuyEffect(cards);
    const std::string characterId = tarvocore::Reward::GetCharacterIdFromSkillReward(reward.RewardId);
    if (player.AddFragmentsToSkill(characterId, reward.RewardId, cards))
      UIManager::instance()->ShowScreen(ScreenNames::SkillUnlock, {reward.RewardId});
    skill->PurchaseCount += purchaseQuantity;
    purchaseCount = skill->PurchaseCount;
  }
  // Must come before UpdatePanel. The local item refers to the same object that this call moves to
  // its next tier, so the panel then draws the new price and amount.
  UpdateCatalogItemAfterPurchase(purchaseCount);
  UpdatePanel(item, false, false, isCharacter, !isCharacter);
  if (PurchaseButton) PurchaseButton->SetInteractable(!item.IsSoldOut());
  if (item.IsSoldOut() && InstantiatedModel) CharacterLoader::AddFadeToCharacter(*InstantiatedModel);
}

// Moves the shown item to the tier that follows purchaseCount purchases. With three prices and a
// count of 1, Remaining becomes 2 and the price becomes prices[1], the second tier. With a count
// of 3, Remaining becomes 0. Items without tiered pricing are left alone.
void ShopConfirmation::UpdateCatalogItemAfterPurchase(int purchaseCount) {
  if (!configuredCatalogItem || !configuredCatalogItem->AdditionalPurchaseConfig) return;
  tarvocore::CatalogItem& item = *configuredCatalogItem;
  const tarvocore::RarityBasedPricing& tiers = *item.AdditionalPurchaseConfig;
  item.Remaining = static_cast<int>(tiers.prices.size()) - purchaseCount;
  if (item.IsSoldOut()) return;
  const auto at = static_cast<std::size_t>(purchaseCount);
  // Each table is checked against its own length, so a table shorter than the others leaves that
  // value as it was.
  if (at < tiers.amounts.size() && !item.Amount.empty()) item.Amount.front() = tiers.amounts[at];
  if (at < tiers.prices.size()) item.Price = static_cast<float>(tiers.prices[at]);
  if (at < tiers.currencies.size()) item.Currency = tiers.currencies[at];
}

// Handles the store's report of success by form. Offers and chests are deducted here and their
// rewards shown; cards were already deducted and shown, so they need just a fresh catalog.
void ShopConfirmation::OnPurchaseSuccess(const PurchaseManager::PurchaseItemResult& result) {
  if (!configuredCatalogItem || result.ObtainedItems.empty()) return;
  const tarvocore::CatalogItem& item = *configuredCatalogItem;
  const Form form = FormOf(item);
  if (form == Form::Offer) {
    SpendVirtualCurrencyUsed();
    // The rewards are copied into the action because the result is a reference that may not
    // outlive this call. The action is queued before Close so that it is in place when the panel
    // closes.
    oneShotCloseActions.push_back([rewards = result.ObtainedItems] {
      if (const auto shop = Shop()) shop->ShowOfferRewardAndReload(rewards);
    });
    return Close();
  }
  if (form == Form::Gacha) {
    SpendVirtualCurrencyUsed();
    TarvoEvent::instance()->LogGachaOpened(item.IconOrPrefabName, "Shop",
                                           PlayFabUserData::instance()->CurrentRank);
    OpenGachaAnimation(result.ObtainedItems, result.ApplyObtainedItems);
    if (const auto shop = Shop()) shop->ReloadCatalog(0, Store::CatalogIndex::Gacha, {}, {});
    return;
  }
  // The store has now confirmed what was shown early, so a later failure must not revert it.
  hasUnconfirmedPurchases = false;
  const auto& database = GameData::CharacterDB();
  const bool hasCards = std::ranges::any_of(result.ObtainedItems, [&](const auto& list) {
    return std::ranges::any_of(list, [&](const tarvocore::Reward& reward) {
      return database.ContainsCharacter(reward.RewardId) || database.ContainsAbility(reward.RewardId);
    });
  });
  // Currency packs skip the reload, since their status bar is unlocked by the reward callback
  // instead.
  if (hasCards) ReloadCatalogAfterPurchase();
}

// Swaps the panel's information and model for the chest opening. Only the first reward list is
// played, and the panel closes itself when the animation reports its end.
void ShopConfirmation::OpenGachaAnimation(const RewardLists& earnedRewards, bool apply) {
  const auto shop = Shop();
  if (!shop || earnedRewards.empty() || !configuredCatalogItem) return;
  if (InfoContainer) InfoContainer->SetActive(false);
  if (TapBackground) TapBackground->SetActive(true);
  DestroyModel();
  const Handle<Node> chest =
      ShopAssets::FindNamed(shop->GetGachaPrefabs(), configuredCatalogItem->IconOrPrefabName);
  shop->ShowGachaReward(earnedRewards.front(), chest, apply, WhileAlive(this, [this] {
                          SetStatusBar(true);
                          Close();
                        }));
}

// Fetches the catalog again and binds the panel to the fresh copy of its item. Purchases are
// blocked through waitingForCatalogUpdate until one of the two callbacks clears it. The shop is
// tested before the flag is set, so a missing shop cannot leave the panel blocked.
void ShopConfirmation::ReloadCatalogAfterPurchase() {
  const auto shop = Shop();
  if (!shop) return;
  waitingForCatalogUpdate = true;
  // Copied now, because the configured item may have changed by the time the reload answers.
  const std::string itemId = configuredCatalogItem ? configuredCatalogItem->ItemID : "";
  const auto onReload = [this, itemId](const CatalogItemPtr& reloaded) {
    waitingForCatalogUpdate = false;
    reloadRetries = 0;
    SetStatusBar(true);
    // After a new rotation the place holds another item, or none: the panel never shows one and sells
    // another.
    CatalogItemPtr item = reloaded && reloaded->ItemID == itemId ? reloaded : nullptr;
    // The item may have moved to another place, so the store's catalogs are searched by id before
    // the panel gives up and turns itself off.
    if (!item) {
      const auto store = Store::instance();
      if (const auto* catalog = store->GetCatalog(store->GetCatalogIndexOfItem(itemId)))
        item = tarvocore::FindCatalogItem(*catalog, itemId);
    }
    if (!item) return TurnOffScreen();
    configuredCatalogItem = item;
    if (CharacterFragmentGroup && CharacterFragmentGroup->IsActiveInHierarchy()) {
      if (auto* animator = CharacterFragmentGroup->Get<Animator>())
        animator->SetTrigger(CARD_PURCHASE_ANIMATION_STATE);
      PlayCharacterEffects();
      if (FragmentsProgressBar) {
        const auto* character = PlayFabUserData::instance()->GetPlayerCharacter(item->ItemID);
        FragmentsProgressBar->Animate(character ? character->CharacterFragments : 0, item->ItemID);
      }
    }
    if (SkillPurchaseFrame && SkillPurchaseFrame->GetNode().IsActiveInHierarchy())
      SkillPurchaseFrame->Configure(item, [this](int amount) { OnSkillPurchase(amount); });
    if (PurchaseButton) PurchaseButton->SetInteractable(!item->IsSoldOut());
  };
  const auto onFailure = [this](const std::string& message, BackendErrorCode code) {
    // The counter rises only for an unavailable service. The first five such failures each start
    // another wait and reload; the sixth falls through and ends the attempt. The waiting flag
    // stays set between tries, so nothing can be bought meanwhile.
    if (code == BackendErrorCode::ServiceUnavailable && ++reloadRetries <= MAX_RELOAD_RETRIES) {
      StartRoutine(WaitForConnectionAndReload());
      return;
    }
    waitingForCatalogUpdate = false;
    reloadRetries = 0;
    Log::Error("Catalog update error {}", message);
    SetStatusBar(true);
  };
  shop->ReloadCatalog(ConfiguredCatalogItemIndex, static_cast<Store::CatalogIndex>(ConfiguredCatalogIndex),
                      WhileAlive(this, onReload), WhileAlive(this, onFailure));
}

// Waits for the connectivity check, then until the manager reports a connection, and starts the
// reload again. A further failure comes back through the same retry counter.
Routine ShopConfirmation::WaitForConnectionAndReload() {
  co_await ConnectivityManager::instance()->IsInternetAvailableCoroutine();
  co_await While([] { return !ConnectivityManager::instance()->IsConnected(); });
  ReloadCatalogAfterPurchase();
}

void ShopConfirmation::OnPurchaseFailed(const PurchaseManager::PurchaseError& error) {
  UIManager::instance()->ShowMessagePopup(error.errorHeader, error.error, CLOSE_TERM);
  SetStatusBar(true);
  // The flag is cleared as it is read, so two failures in a row revert once.
  if (std::exchange(hasUnconfirmedPurchases, false)) RevertLocalPurchases();
}

// Reads balances first, then characters, then reloads the catalog, so that the panel is rebuilt
// from the server's state rather than from the early local changes. Purchases are blocked while
// this runs.
void ShopConfirmation::RevertLocalPurchases() {
  waitingForCatalogUpdate = true;
  const auto reconfigure = WhileAlive(this, [this] {
    waitingForCatalogUpdate = false;
    if (GetNode().IsActiveSelf()) ReloadCatalogAfterPurchase();
  });
  // Balances touch only the player's data, so they are applied even if the panel is gone by then;
  // the step that touches the panel is guarded by WhileAlive.
  const auto onBalances = [reconfigure](const tarvocore::CurrencyAmounts& balances) {
    auto& player = *PlayFabUserData::instance();
    for (const auto& [code, balance] : balances)
      player.SetCurrency(code, balance, true);
    player.LoadPlayerCharacters(reconfigure);
  };
  // If the balances cannot be fetched, the panel is still reconfigured, which lifts the block on
  // purchases.
  BackendClient::Current().Fetch<tarvocore::CurrencyAmounts>(
      "GetCombinedInfo", Json::Object({{"VirtualCurrencies", true}}), "VirtualCurrencies", onBalances,
      [reconfigure](const BackendError&) { reconfigure(); });
}

}  // namespace tarvo
