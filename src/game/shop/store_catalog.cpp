// Loading the catalogue, looking things up in it, and the badges of its new items.
#include "game/backend/player/play_fab_user_data.h"
#include "game/backend/session/play_fab_manager.h"
#include "game/shell/guidance/tutorial_state.h"
#include "game/shop/store.h"

namespace tarvo {
namespace {

using tarvocore::FindCatalogItem;

}  // namespace

// Fetches the catalogue and ends in one of the two callbacks. The two failures differ: an empty
// reply drops configuredStore, so the getters fall back to null or default values, while a backend
// error keeps the store loaded before. Both handlers are bound to this object's life through
// WhileAlive, because they capture the raw this pointer.
void Store::UpdateShopCatalog(Action onUpdateFinish, FailureCallback onUpdateFailed) {
  const auto onResult = [this, onUpdateFinish, onUpdateFailed](std::optional<StoresData> contents) {
    updatingCatalog = false;
    if (contents) {
      // The new data is taken over before onUpdateFinish runs, so a caller that reads the
      // catalogue in its callback already sees the new one.
      AdoptCatalog(std::move(*contents));
      CallIfSet(onUpdateFinish);
    } else {
      configuredStore.reset();
      CallIfSet(onUpdateFailed, "GetShopContents returned a null value", BackendErrorCode::ContentNotFound);
    }
  };
  const auto onError = [this, onUpdateFailed](const BackendError& error) {
    updatingCatalog = false;
    CallIfSet(onUpdateFailed, error.Message, error.Code);
  };

  // Raised before the call is made. If it were raised afterwards, a reply delivered at once would
  // lower it first and the store would look busy for good.
  updatingCatalog = true;
  const bool isTutorial = !TutorialState::instance()->HasCompletedMainTutorial();
  BackendClient::Current().CallFunction<std::optional<StoresData>>(
      {"getShopContents", Json::Object({{"IsTutorial", isTutorial}})}, WhileAlive(this, onResult),
      PlayFabManager::LogErrorAs("GetShopContents", WhileAlive(this, onError)));
}

void Store::AdoptCatalog(StoresData contents) {
  // ShopStartDate() still reads the previous store here, so this test has to come before
  // configuredStore is replaced. A changed start date means a new skill rotation, and the
  // purchases recorded for the old one are cleared. On the first load there is nothing to compare
  // with and they are kept.
  if (configuredStore && ShopStartDate().UnixSeconds() != contents.SkillStoreDate.UnixSeconds()) {
    PlayFabUserData::instance()->CleanupSkillPurchases();
  }
  // The lists are copied, because contents is still needed whole for the move at the end. Costumes
  // are not among them, so GetCatalogIndexOfItem and ItemsOnSale do not see them;
  // GetCostumePricing looks in configuredStore instead.
  loadedCatalogs = {{CatalogIndex::Skills, contents.SkillStore},
                    {CatalogIndex::Gems, contents.GemStore},
                    {CatalogIndex::Gold, contents.GoldStore},
                    {CatalogIndex::Character, contents.CharacterStore},
                    {CatalogIndex::Gacha, contents.GachaStore}};
  if (contents.SpecialOffer) contents.SpecialOffer->IsOffer = true;
  configuredStore = std::move(contents);
}

// The pointer leads into loadedCatalogs, which the next successful load replaces, so it must not
// be kept across an update. Null means that no such catalogue is loaded.
const Store::Catalog* Store::GetCatalog(CatalogIndex catalogID) const {
  const auto found = loadedCatalogs.find(catalogID);
  return found == loadedCatalogs.end() ? nullptr : &found->second;
}

const std::map<std::string, std::string>* Store::GetGachaPerRarity() const {
  return configuredStore ? &configuredStore->RankedGacha : nullptr;
}

const std::map<std::string, Store::GachaDefinition>* Store::GetGachaContents() const {
  return configuredStore ? &configuredStore->GachaContents : nullptr;
}

// The contains test comes first because at() throws for a name that is not listed.
const Store::GachaDefinition* Store::GetOfferGachaDefinition(const std::string& gachaName) const {
  const bool isListed = configuredStore && configuredStore->OfferGachaContents.contains(gachaName);
  return isListed ? &configuredStore->OfferGachaContents.at(gachaName) : nullptr;
}

bool Store::IsGacha(std::string_view itemId) const {
  return GetGachaCatalog() && FindCatalogItem(*GetGachaCatalog(), itemId);
}

// The special offer is not searched, so an item sold only there gives None. If an id stands in two
// catalogues, the first in the map's order wins.
Store::CatalogIndex Store::GetCatalogIndexOfItem(std::string_view itemId) const {
  for (const auto& [index, catalog] : loadedCatalogs) {
    if (FindCatalogItem(catalog, itemId)) return index;
  }
  return CatalogIndex::None;
}

Store::CatalogItemPtr Store::GetOffer() const {
  return configuredStore ? configuredStore->SpecialOffer : nullptr;
}

std::optional<Store::ItemBasicPricing> Store::GetCostumePricing(std::string_view costumeId) const {
  const auto costume = configuredStore ? FindCatalogItem(configuredStore->CostumeStore, costumeId) : nullptr;
  return costume ? std::optional<ItemBasicPricing>(*costume) : std::nullopt;
}

std::optional<Store::ItemBasicPricing> Store::GetColorPricing() const {
  return configuredStore ? std::optional(configuredStore->ColorPricing) : std::nullopt;
}

// MinValue stands for "no catalogue loaded", so callers must not take it for a real start date.
DateTime Store::ShopStartDate() const {
  return configuredStore ? configuredStore->SkillStoreDate : DateTime::MinValue();
}

DateTime Store::ShopExpirationDate() const {
  return configuredStore ? configuredStore->SkillStoreExpirationDate : DateTime::MinValue();
}

DateTime Store::OfferEndDate() const {
  return GetOffer() ? GetOffer()->EndTime : DateTime::MinValue();
}

// Falls back to 1, so an amount read before the catalogue has loaded still means a single item.
int Store::MultiplePurchaseAmount() const {
  return configuredStore ? configuredStore->MultiplePurchaseAmount : 1;
}

// Builds a new list on each call. The offer goes last, so a search by PurchaseID, as in
// InitPurchaseManager, meets a regular item before an offer with the same id.
Store::Catalog Store::ItemsOnSale() const {
  Catalog items;
  for (const auto& [index, catalog] : loadedCatalogs)
    items.insert(items.end(), catalog.begin(), catalog.end());
  if (GetOffer()) items.push_back(GetOffer());
  return items;
}

void Store::RegisterBadges() {
  const auto badges = BadgeManager::instance();
  badges->AddBadge(BadgeTypes::Store, WhileAlive(this, std::bind_front(&Store::AllItemsCheck, this)));
  badges->AddBadge(BadgeTypes::StoreItem, WhileAlive(this, std::bind_front(&Store::ItemCheck, this)));
}

// A badge needs both the item's own flag and an ItemID that is absent from SeenBadges; adding the
// id there is what clears the badge.
bool Store::IsBadged(const CatalogItem& catalogItem) const {
  return catalogItem.IsBadged && std::ranges::count(SeenBadges, catalogItem.ItemID) == 0;
}

void Store::ItemCheck(const BadgeParameters&, BadgeManager::ValueCallback onCheckFinished) const {
  CallIfSet(onCheckFinished, BadgeReturn{0});
}

void Store::AllItemsCheck(const BadgeParameters&, BadgeManager::ValueCallback onCheckFinished) const {
  // With three flagged items on sale and one of them already seen, the answer is 2.
  const auto count =
      std::ranges::count_if(ItemsOnSale(), [this](const CatalogItemPtr& item) { return IsBadged(*item); });
  CallIfSet(onCheckFinished, BadgeReturn{static_cast<int>(count)});
}

}  // namespace tarvo
