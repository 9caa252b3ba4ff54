/*
 * Runs the shop from opening to leaving. Init gathers the catalogue, the pending purchases and the
 * chest models, then Initialize builds the stall and the buttons and fills them from the Store,
 * which holds the goods. A tab change or a reload runs through SetCatalog, which refills the shelf
 * tiles and records what they show in configuredItems; the chests have their own list, gachaItems.
 * A tapped item opens in one of three panels over a blurred still, and the panel's close action
 * leads back to OnConfirmPopupClosed. CurrentCatalogIndex, IsShowingConfirmPopup and leaving keep
 * tabs, panels and the exit from being started twice.
 */
#include "game/shop/shop_screen.h"

#include "engine/anim/animator.h"
#include "engine/render/camera.h"
#include "engine/render/sprite.h"
#include "engine/text/label.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "game/battle/widgets/status_hud.h"
#include "game/characters/loadout/loadout_widget.h"
#include "game/shell/controls/tarvo_button.h"
#include "game/shell/guidance/tutorial_identifier.h"
#include "game/shell/guidance/tutorial_state.h"
#include "game/shell/screens/scene_loader.h"
#include "game/shell/screens/ui_manager.h"
#include "game/shop/description_link.h"
#include "game/shop/reward_definition.h"
#include "game/shop/shop_button.h"
#include "game/shop/shop_confirmation.h"
#include "game/shop/shop_price_tag.h"
#include "game/shop/shop_scene_manager.h"

namespace tarvo {
namespace {

const RegisterComponent<ShopScreen> REGISTRATION("ShopScreen");

using CatalogIndex = Store::CatalogIndex;

/// The states of the items' animator after the outro trigger, and the longest that leaving waits for them.
constexpr const char* OUTRO_STATE = "Outro";
constexpr const char* GONE_STATE = "Gone";
// In seconds of unscaled time, so that a slowed or paused game clock does not lengthen the wait.
constexpr float MAX_OUTRO_WAIT = 1;

/// The store's catalogues that fill each tab's shelves. The chests stand on the stall, not on the shelves.
const std::map<ShopScreen::StoreTab, std::vector<CatalogIndex>> CatalogsToLoadIntoTab = {
    {ShopScreen::StoreTab::Cards, {CatalogIndex::Skills}},
    {ShopScreen::StoreTab::Chests, {}},
    {ShopScreen::StoreTab::Currency, {CatalogIndex::Gems, CatalogIndex::Gold}},
};

}  // namespace

// SetCatalog compares StoreTabConfig with the tab as a number, so the order of StoreTab must match
// the order of TabButtons.
void ShopScreen::StoreTabElements::Describe(Fields& fields) {
  fields.Required("StoreTabConfig", StoreTabConfig);
  fields.Optional("ObjectsEnabled", ObjectsEnabled);
}

// The code below uses the required handles without a test, while it checks the optional ones
// first. A field moved from Required to Optional therefore needs a null check wherever it is used.
// The entries of TabButtons and ButtonContainers are used untested too, so these lists may be
// empty but may not hold an empty handle.
void ShopScreen::Describe(Fields& fields) {
  TarvoScreen::Describe(fields);
  fields.Required("LoadoutWidgetPrefab", LoadoutWidgetPrefab);
  fields.Required("ItemButtonPrefab", ItemButtonPrefab);
  fields.Required("ItemGachaButtonPrefab", ItemGachaButtonPrefab);
  fields.Required("ItemsContainer", ItemsContainer);
  fields.Required("SceneRoot", SceneRoot);
  fields.Required("ShopPurchase", ShopPurchase);
  fields.Required("GachaPurchase", GachaPurchase);
  fields.Required("OfferPurchase", OfferPurchase);
  fields.Optional("BackgroundBlur", BackgroundBlur);
  fields.Optional("GachaBackground", GachaBackground);
  fields.Optional("RarityOrder", RarityOrder);
  fields.Optional("TabButtons", TabButtons);
  fields.Optional("ButtonContainers", ButtonContainers);
  fields.Optional("OfferButton", OfferButton);
  fields.Optional("CharacterButton", CharacterButton);
  fields.Optional("OfferCountdown", OfferCountdown);
  fields.Optional("ShopCountdown", ShopCountdown);
  fields.Required("ShopSceneManagerPrefab", ShopSceneManagerPrefab);
  fields.Optional("SelectedSprite", SelectedSprite);
  fields.Optional("UnselectedSprite", UnselectedSprite);
  fields.Optional("SelectedColor", SelectedColor);
  fields.Optional("UnselectedColor", UnselectedColor);
  fields.Optional("ItemsAnimator", ItemsAnimator);
  fields.Optional("WaitingForServerIcon", WaitingForServerIcon);
  fields.Optional("TabElementsToConfigure", TabElementsToConfigure);
  fields.Optional("RealMoneyNotice", RealMoneyNotice);
  fields.Handler("Exposed_CloseShop", &ShopScreen::Exposed_CloseShop);
  fields.Handler("Exposed_OnTapGachaBackground", &ShopScreen::Exposed_OnTapGachaBackground);
  fields.Handler("Exposed_ShowCards", &ShopScreen::Exposed_ShowCards);
  fields.Handler("Exposed_ShowChests", &ShopScreen::Exposed_ShowChests);
  fields.Handler("Exposed_ShowCurrency", &ShopScreen::Exposed_ShowCurrency);
}

// Starts its three requests side by side and waits for them together, so the opening takes as long
// as the slowest and not the sum. The events and the tiles come after that wait, when the store
// has answered.
Routine ShopScreen::Init(ScreenOptions) {
  leaving = false;
  const auto store = Store::instance();
  store->Shop = this;
  // Raised before the requests go out: a callback that answered at once would otherwise have its
  // false overwritten, and the wait below would never end.
  updatingStore = checkingPending = loadingChests = true;
  resolvePendingPurchases = false;
  IsShowingConfirmPopup = false;
  if (auto* bar = UIManager::instance()->StatusHudInstance()) bar->ShowToShopButtons(false);
  LoadoutWidget* widget = LoadoutWidget::Instance();
  if (!widget) widget = &LoadoutWidget::CreateFromPrefab(*LoadoutWidgetPrefab);
  widget->Initialize(this, /*interactable=*/false);
  widget->SetActive(false);
  widget->onDescriptionClosed.Subscribe(this, &ShopScreen::OnDescriptionClose);

  // Success and failure both lower the flag, so a failed update still opens the shop, with
  // whatever catalogues the store holds.
  store->UpdateShopCatalog(
      WhileAlive(this, [this] { updatingStore = false; }),
      WhileAlive(this, [this](const std::string&, BackendErrorCode) { updatingStore = false; }));
  // The answer is only noted here. OnStart acts on it.
  store->CheckPendingRealMoneyPurchases(WhileAlive(this, [this](bool pending) {
    checkingPending = false;
    resolvePendingPurchases = pending;
  }));
  // Keeping the loaded definition in chestAssets holds it for as long as the chest handles taken
  // from it may be used. If it comes back null, the list of models is empty and the shop opens all
  // the same.
  RewardDefinition::Load(WhileAlive(this, [this](std::shared_ptr<RewardDefinition> chests) {
    chestAssets = chests;
    GachaPrefabs = chests ? chests->GachaPrefabs : std::vector<Handle<Node>>();
    loadingChests = false;
  }));
  // The stall stands in front of the player's arena, which its own backdrop covers.
  co_await SceneLoader::instance()->TryLoadArena("", /*asMenu=*/true, /*active=*/false);
  // Looked up again instead of reusing the pointer from above, since the widget may have changed
  // during the arena's load.
  if (LoadoutWidget* loaded = LoadoutWidget::Instance()) loaded->SetActive(false);
  co_await While([this] { return updatingStore || checkingPending || loadingChests; });

  // Unload removes these three again, so a subscription added here needs its counterpart there.
  store->OnRealMoneyPurchaseSucessful.Subscribe(this, &ShopScreen::OnRealMoneyPurchaseSuccess);
  store->OnRealMoneyPurchaseFailed.Subscribe(this, &ShopScreen::OnRealMoneyPurchaseFailed);
  store->OnRealMoneyPurchaseDeferred.Subscribe(this, &ShopScreen::OnRealMoneyPurchaseDeferred);
  PlayItemsAnimation(true);
  Initialize(store->InitialCatalog);
}

// Uses the answer that Init stored. The status bar is locked and the waiting icon shown before the
// processing begins, so the player cannot act on the bar in between.
void ShopScreen::OnStart() {
  if (resolvePendingPurchases) {
    SetStatusHudInteractability(false);
    SetWaitingIconState(true);
    Store::instance()->ProcessPendingRealMoneyPurchases();
  }
  TarvoScreen::OnStart();
}

// The order matters. The stall comes first, because its stand positions decide how many chest
// buttons are made; the buttons must exist before SetGacha and OnTabChange fill them; and SetTimer
// reads the tab that OnTabChange has chosen.
void ShopScreen::Initialize(int firstTab) {
  if (ShopSceneManagerInstance) ShopSceneManagerInstance->GetNode().Destroy();
  ShopSceneManagerInstance = &Instantiate(*ShopSceneManagerPrefab, &*SceneRoot);
  for (const auto& panel : {ShopPurchase, GachaPurchase, OfferPurchase}) {
    panel->GetNode().SetActive(false);
    panel->onCloseAction.Subscribe(this, &ShopScreen::OnConfirmPopupClosed);
  }
  if (BackgroundBlur) BackgroundBlur->SetActive(false);
  if (GachaBackground) GachaBackground->SetActive(false);
  // One tile for each container, hidden until SetCatalog has an item for it. The number of
  // containers is thus the most items a tab can show.
  for (const Handle<Node>& container : ButtonContainers) {
    ShopButton& button = Instantiate(*ItemButtonPrefab, &*container);
    button.GetNode().ResetLocalTransform();
    button.GetNode().SetActive(false);
    MainShelvesButtons.push_back(&button);
  }
  const Canvas* canvas = ScreenCanvas();
  // A canvas without a camera of its own falls back to the shared UI camera, so that the positions
  // can still be converted.
  const Camera* camera = canvas && canvas->GetCamera() ? canvas->GetCamera() : UIManager::UICamera();
  for (const Vec2& position : ShopSceneManagerInstance->GachaScreenPositions()) {
    ShopButton& button = Instantiate(*ItemGachaButtonPrefab, &*ItemsContainer);
    button.GetNode().ResetLocalTransform();
    if (camera && canvas) {
      // The stands are given in screen pixels. The canvas's plane distance serves as the depth,
      // which puts the button on the canvas's plane and over its chest as the camera sees it.
      button.GetNode().SetPosition(
          camera->ScreenToWorldPoint({position.x, position.y, canvas->PlaneDistance()}));
    }
    GachaButtons.push_back(&button);
  }
  // No tab has the number -1, so OnTabChange cannot take the first tab for the one already on
  // show. With a 0 left here, opening on tab 0 would return early and leave the shelves empty.
  CurrentCatalogIndex = -1;
  SetCharacter();
  SetGacha();
  OnTabChange(firstTab);
  SetOffer();
  SetTimer();
  SetRealMoneyNotice();
}

void ShopScreen::SetRealMoneyNotice() {
  if (!RealMoneyNotice) return;
  RealMoneyNotice->SetTerm(Store::instance()->RealMoneyUnavailable()
                               ? "IDS_TARVO_D01_UI_STORE_PURCHASES_UNAVAILABLE"
                               : "IDS_TARVO_D01_UI_STORE_NO_REAL_MONEY");
}

// The first item of the character catalogue is the featured one. Without any, the button is hidden
// and the stand is left as it is. A sold-out character stays on the stand but is passed as faded.
void ShopScreen::SetCharacter() {
  const auto* characters = Store::instance()->GetCatalog(CatalogIndex::Character);
  if (!characters || characters->empty()) {
    if (CharacterButton) CharacterButton->GetNode().SetActive(false);
    return;
  }
  const CatalogItemPtr& featured = characters->front();
  if (CharacterButton) {
    CharacterButton->GetNode().SetActive(true);
    CharacterButton->Configure(featured, 0, nullptr);
  }
  if (ShopSceneManagerInstance && !featured->ContentIDs.empty())
    ShopSceneManagerInstance->SetCharacterInScene(featured->ContentIDs.front(), featured->IsSoldOut());
}

// Builds gachaItems and definitions in step, so that one index serves the item, its contents and
// its button. A rarity that the store lacks is skipped and the later ones move up: with three
// rarities and no item for the second, the third lands on button 1.
void ShopScreen::SetGacha() {
  gachaItems.clear();
  const auto store = Store::instance();
  const auto* catalog = store->GetGachaCatalog();
  const auto* perRarity = store->GetGachaPerRarity();
  const auto* contents = store->GetGachaContents();
  std::vector<const tarvocore::GachaDefinition*> definitions;
  for (const std::string& rarity : RarityOrder) {
    if (!catalog || !perRarity || !perRarity->contains(rarity)) continue;
    const CatalogItemPtr item = tarvocore::FindCatalogItem(*catalog, perRarity->at(rarity));
    if (!item) continue;
    gachaItems.push_back(item);
    // A chest without known contents still gets an entry, a null one; leaving it out would pair
    // the later chests with the wrong contents.
    definitions.push_back(contents && contents->contains(rarity) ? &contents->at(rarity) : nullptr);
  }
  if (ShopSceneManagerInstance) ShopSceneManagerInstance->SetGachaCatalogInScene(gachaItems, GachaPrefabs);
  // Walks the buttons, not the items: buttons left over are hidden, and chests beyond the last
  // button get none.
  for (std::size_t i = 0; i < GachaButtons.size(); ++i) {
    ShopButton& button = *GachaButtons[i];
    const bool has = i < gachaItems.size();
    button.GetNode().SetActive(has);
    if (!has) continue;
    button.Configure(gachaItems[i], static_cast<int>(i), definitions[i]);
    button.GetNode().GetOrAdd<TutorialIdentifier>().RegisterAs(gachaItems[i]->IconOrPrefabName +
                                                               TUTORIAL_IDENTIFIER_GACHA_SUFFIX);
  }
}

// Ignores the tap during a store operation, while rewards are on show, or on the tab already
// chosen. To refill the current tab, call SetCatalog directly.
void ShopScreen::OnTabChange(int tab) {
  if (Store::instance()->Busy() || ShowingRewards() || tab == CurrentCatalogIndex) return;
  for (std::size_t i = 0; i < TabButtons.size(); ++i) {
    const bool selected = static_cast<int>(i) == tab;
    if (auto* image = TabButtons[i]->GetNode().Get<Image>()) {
      // A missing sprite leaves the button's own picture in place, and the colour alone then marks
      // the choice.
      if (selected ? SelectedSprite : UnselectedSprite)
        image->SetSprite(selected ? SelectedSprite : UnselectedSprite);
      image->SetColor(selected ? SelectedColor : UnselectedColor);
    }
  }
  CurrentCatalogIndex = tab;
  SetCatalog(tab);
}

// Lays the tab's catalogues end to end and deals them out to the tiles. With three gem packs, two
// gold packs and six tiles, the gems take tiles 0 to 2, the gold 3 and 4, and tile 5 is hidden.
// The Chests tab has no catalogues, so it hides every tile, as does a number that the table does
// not know.
void ShopScreen::SetCatalog(int tab) {
  std::vector<CatalogItemPtr> items;
  const auto store = Store::instance();
  if (const auto found = CatalogsToLoadIntoTab.find(static_cast<StoreTab>(tab));
      found != CatalogsToLoadIntoTab.end()) {
    for (const CatalogIndex index : found->second) {
      if (const auto* catalog = store->GetCatalog(index))
        items.insert(items.end(), catalog->begin(), catalog->end());
    }
  }
  configuredItems.clear();
  if (ShopSceneManagerInstance) ShopSceneManagerInstance->PlaySwapShopEffect();
  for (std::size_t i = 0; i < MainShelvesButtons.size(); ++i) {
    ShopButton& button = *MainShelvesButtons[i];
    if (i < items.size()) {
      button.Configure(items[i], static_cast<int>(i), nullptr);
      button.GetNode().SetActive(true);
      // Only items that got a tile are recorded, so GetNextItem never steps to one that the
      // shelves do not show.
      configuredItems.push_back(items[i]);
    } else {
      button.GetNode().SetActive(false);
    }
  }
  // Every entry switches its nodes on or off, and the last one to name a node wins. A node listed
  // under both Cards and Currency, in that order, would be off on the cards tab.
  for (const StoreTabElements& elements : TabElementsToConfigure) {
    for (const Handle<Node>& node : elements.ObjectsEnabled)
      node->SetActive(static_cast<int>(elements.StoreTabConfig) == tab);
  }
  if (ShopSceneManagerInstance) ShopSceneManagerInstance->SetSceneState(tab);
  CurrentCatalogIndex = tab;
}

// Without an offer the button is disabled and the countdown gets the earliest possible date. When
// a running offer ends, only the button changes; the catalogue is not reloaded.
void ShopScreen::SetOffer() {
  const CatalogItemPtr offer = Store::instance()->GetOffer();
  if (OfferButton) {
    offer ? OfferButton->ConfigureOffer(offer) : OfferButton->SetAsDisabledOffer();
  }
  if (OfferCountdown) {
    OfferCountdown->Configure(offer ? offer->EndTime : DateTime::MinValue(), WhileAlive(this, [this] {
                                if (OfferButton) OfferButton->SetAsDisabledOffer();
                              }));
  }
}

void ShopScreen::OnOfferExpired() {
  if (OfferButton) OfferButton->SetAsDisabledOffer();
}

void ShopScreen::SetTimer() {
  if (!ShopCountdown) return;
  // Returns before Configure, so this call starts no countdown during the main tutorial.
  if (TutorialState::IsInMainTutorial()) return ShopCountdown->GetNode().SetActive(false);
  // The countdown is the cards' own: on the other shelves their notices take its place.
  ShopCountdown->GetNode().SetActive(CurrentCatalogIndex == static_cast<int>(StoreTab::Cards));
  // Expiry reloads the catalogue, and a successful reload calls SetTimer again with the store's
  // new date, which starts the next round. No item is being followed, hence None and the empty
  // callbacks.
  ShopCountdown->Configure(Store::instance()->ShopExpirationDate(),
                           WhileAlive(this, [this] { ReloadCatalog(0, CatalogIndex::None, {}, {}); }));
}

// After a successful update the tiles are refreshed first, so onReload finds the screen already
// showing the new goods. On failure nothing here is refreshed and only onFailure is told.
void ShopScreen::ReloadCatalog(int itemIndex, Store::CatalogIndex catalog,
                               std::function<void(const CatalogItemPtr&)> onReload,
                               Store::FailureCallback onFailure) {
  const auto store = Store::instance();
  store->UpdateShopCatalog(WhileAlive(this,
                                      [this, itemIndex, catalog, onReload] {
                                        SetCharacter();
                                        // Calls SetCatalog because OnTabChange would ignore the
                                        // tab already on show.
                                        SetCatalog(CurrentCatalogIndex);
                                        SetOffer();
                                        SetTimer();
                                        if (!onReload) return;
                                        const auto* items = Store::instance()->GetCatalog(catalog);
                                        // The new catalogue may be shorter than the old one: place
                                        // 3 in a list of three items is out of range, and the
                                        // callback gets null.
                                        const bool inRange =
                                            items && itemIndex >= 0 && itemIndex < std::ssize(*items);
                                        onReload(inRange ? items->at(itemIndex) : nullptr);
                                      }),
                           std::move(onFailure));
}

bool ShopScreen::IsShowingDescription() const {
  return ShopDescriptions::IsShowing();
}

void ShopScreen::OpenConfirmationPopup(const CatalogItemPtr& item, int index,
                                       const tarvocore::GachaDefinition* gachaDefinition) {
  if (IsShowingConfirmPopup || !item) return;
  // Set before the routine starts, which needs a frame to take the still; a second tap during that
  // frame would otherwise open another panel. OnConfirmPopupClosed clears it.
  IsShowingConfirmPopup = true;
  StartRoutine(OpenOverBlur(item, index, gachaDefinition));
}

// Takes the item by value so that it outlives the caller during the wait. The chest's contents are
// only pointed to, so they must stay in place until the panel has been configured.
Routine ShopScreen::OpenOverBlur(CatalogItemPtr item, int index,
                                 const tarvocore::GachaDefinition* gachaDefinition) {
  co_await SnapshotBackground();
  // Checked after the wait, since a panel may have opened in the meantime. The flag and the blur
  // stay as they are, because closing that panel clears both.
  if (ShopPurchase->GetNode().IsActiveSelf() || GachaPurchase->GetNode().IsActiveSelf() ||
      OfferPurchase->GetNode().IsActiveSelf()) {
    co_return;
  }
  if (auto* bar = UIManager::instance()->StatusHudInstance()) bar->HideInfoBoxes();
  // The shop's tips point at what the panel now covers.
  UIManager::instance()->HideTooltip("");
  // Chests are tested first, so a chest that is also an offer opens in the chest panel.
  if (Store::instance()->IsGacha(item->ItemID)) {
    GachaPurchase->Configure(item, index, gachaDefinition);
  } else {
    (item->IsOffer ? OfferPurchase : ShopPurchase)->Configure(item, index, nullptr);
  }
}

Routine ShopScreen::SnapshotBackground() {
  // The still is taken of this frame, before anything opens over the stall.
  SnapshotToBackgroundImage();
  // The scrim is switched on only after the frame has ended; any earlier it would be part of its
  // own still.
  co_await EndOfFrame();
  if (BackgroundBlur) BackgroundBlur->SetActive(true);
}

void ShopScreen::HideBackgroundBlur() {
  if (BackgroundBlur) BackgroundBlur->SetActive(false);
  DisableSnapshot();
  ResetSnapshotScreenOwner();
}

void ShopScreen::OnAfterSnapshot() {
  // What the still was for may have closed while it was blurred.
  if (!BackgroundBlur || !BackgroundBlur->IsActiveSelf()) DisableSnapshot();
}

// Refills the shelves, as a purchase may have changed what the tiles should show. The flag falls
// last, so no new panel can open while this runs.
void ShopScreen::OnConfirmPopupClosed() {
  HideBackgroundBlur();
  SetCatalog(CurrentCatalogIndex);
  IsShowingConfirmPopup = false;
}

void ShopScreen::OnDescriptionClose(const std::optional<std::string>&) {
  SetCatalog(CurrentCatalogIndex);
  for (const auto& panel : {ShopPurchase, GachaPurchase, OfferPurchase})
    panel->OnDescriptionScreenClose();
}

// Changes both the screen's own setting and the bar on show. Without a bar, the setting alone is
// changed.
void ShopScreen::SetStatusHudInteractability(bool interactable) {
  HasStatusHud = interactable ? StatusHudState::ShowInteractable : StatusHudState::ShowNotInteractable;
  if (auto* bar = UIManager::instance()->StatusHudInstance()) bar->SetInteractable(interactable);
}

void ShopScreen::SetWaitingIconState(bool shown) {
  if (WaitingForServerIcon) WaitingForServerIcon->SetActive(shown);
}

// Steps through the chests if the given item is a chest, otherwise through the items on the
// shelves. An item that is no longer in its list, as can happen after a reload, leads to the first
// one going forward and the last one going back. A list of one returns that same item.
ShopScreen::CatalogItemPtr ShopScreen::GetNextItem(bool next, const CatalogItemPtr& configured) const {
  const bool isGacha = configured && Store::instance()->IsGacha(configured->ItemID);
  const std::vector<CatalogItemPtr>& list = isGacha ? gachaItems : configuredItems;
  if (list.empty()) return nullptr;
  const auto found = std::ranges::find(list, configured);
  if (found == list.end()) return next ? list.front() : list.back();
  const auto at = found - list.begin();
  const auto count = std::ssize(list);
  // Going back adds count - 1 instead of subtracting 1, because the remainder of a negative number
  // is negative in C++. With four items, back from 0 gives (0 + 3) % 4 = 3, and forward from 3
  // gives 4 % 4 = 0.
  return list[(at + (next ? 1 : count - 1)) % count];
}

// Works as a step back: an open panel is closed first and the shop stays, so leaving takes another
// call. The leaving flag keeps a repeated tap from starting a second exit.
void ShopScreen::Exposed_CloseShop() {
  for (const auto& panel : {GachaPurchase, ShopPurchase, OfferPurchase}) {
    if (panel->GetNode().IsActiveSelf()) return panel->Close();
  }
  if (Store::instance()->Busy() || ShowingRewards() || leaving) return;
  leaving = true;
  SetInteractable(false);
  PlayItemsAnimation(false);
  StartRoutine(ExitAfterOutro());
}

// Looks once a frame and leaves at the latest when the limit is reached: with frames of a quarter
// second, after four. Without an animator it exits at once.
Routine ShopScreen::ExitAfterOutro() {
  // Bounded, so that an animator without the outro's states cannot keep the player in the shop.
  for (float waited = 0; ItemsAnimator && waited < MAX_OUTRO_WAIT; waited += Time::UnscaledDeltaTime()) {
    // Both states are tested, since the animator may have passed from the outro to the next state
    // between two looks.
    if (ItemsAnimator->HasFinished(OUTRO_STATE) || ItemsAnimator->CurrentState().IsName(GONE_STATE)) break;
    co_await NextFrame();
  }
  Exit();
}

void ShopScreen::PlayItemsAnimation(bool intro) {
  if (!ItemsAnimator) return;
  ItemsAnimator->SetBool(ITEM_PROMOAVAILABLE_BOOL, true);
  ItemsAnimator->SetTrigger(intro ? ITEM_INTRO_TRIGGER : ITEM_OUTRO_TRIGGER);
}

// Undoes what Init and Initialize set up outside the screen. The widget and the store are looked
// up afresh and tested, as either may be gone by now.
void ShopScreen::Unload() {
  if (ShopSceneManagerInstance) ShopSceneManagerInstance->GetNode().Destroy();
  if (LoadoutWidget* widget = LoadoutWidget::Instance()) widget->onDescriptionClosed.Unsubscribe(this);
  if (const auto store = Store::instance()) {
    store->OnRealMoneyPurchaseSucessful.Unsubscribe(this);
    store->OnRealMoneyPurchaseFailed.Unsubscribe(this);
    store->OnRealMoneyPurchaseDeferred.Unsubscribe(this);
  }
  TarvoScreen::Unload();
}

// Fires onCloseShop whenever the screen is disabled, whatever the cause, and not only after
// Exposed_CloseShop.
void ShopScreen::OnDisable() {
  TarvoScreen::OnDisable();
  onCloseShop();
}

}  // namespace tarvo
