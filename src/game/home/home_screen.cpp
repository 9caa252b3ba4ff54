/*
 * Sets up the main menu and leads from it to the other screens. `PreparePackages` requests the
 * packages that `Init` draws on, and `Init` then loads the menu arena, the promotion banners, the
 * music and the badges. The banners load in parallel routines that share `loadingPromoCount` with
 * `Init`, which waits on it. The handlers registered in `Describe` mostly pass straight on to
 * `UIManager` or `Store`.
 */
#include "game/home/home_screen.h"

#include "engine/render/sprite.h"
#include "game/backend/analytics/tarvo_event.h"
#include "game/backend/game_data.h"
#include "game/backend/player/play_fab_user_data.h"
#include "game/backend/title/title_event_manager.h"
#include "game/battle/widgets/badge_component.h"
#include "game/content/audio/audio_manager.h"
#include "game/content/packages/asset_bundle_manager.h"
#include "game/content/resource_constants.h"
#include "game/home/notifications/notification_manager.h"
#include "game/home/promo/home_promo_container.h"
#include "game/shell/screens/scene_loader.h"
#include "game/shell/screens/ui_manager.h"
#include "game/shop/store.h"

namespace tarvo {
namespace {

const RegisterComponent<HomeScreen> REGISTRATION("HomeScreen");

/// Those of the running events, and that of the special offer. An id that names no promotion is left out.
std::vector<tarvocore::PromoEvent> RunningPromotions() {
  std::vector<std::string> ids;
  for (const auto& event : TitleEventManager::GetEvents(tarvocore::GameEventType::PROMO, true)) {
    ids.push_back(event->Data);
  }
  if (const auto offer = Store::instance()->GetOffer()) ids.push_back(offer->PromoBanner);

  const auto& known = TitleEventManager::PromoEvents();
  std::vector<tarvocore::PromoEvent> promotions;
  // Keeps the order, events first and the offer last. An id that occurs twice gives two entries.
  for (const std::string& id : ids) {
    if (const auto found = known.find(id); found != known.end()) promotions.push_back(*found->second);
  }
  return promotions;
}

}  // namespace

// Optional fields are tested before use elsewhere in this class, while required ones are used
// without a test. A field that becomes optional therefore needs a test wherever it is used.
void HomeScreen::Describe(Fields& fields) {
  TarvoScreen::Describe(fields);
  fields.Optional("SettingsOverlay", SettingsOverlay);
  fields.Required("PromoContainer", PromoContainer);
  fields.Required("ShopBadge", ShopBadge);
  fields.Required("CharBadge", CharBadge);
  fields.Required("NewsBadge", NewsBadge);
  fields.Optional("friendsWidgetPrefrence", friendsWidgetPrefrence);
  fields.Required("DarkBackground", DarkBackground);
  fields.Handler("BackgroundTap", &HomeScreen::BackgroundTap);
  fields.Handler("Exposed_OpenWorldTourScreen", &HomeScreen::Exposed_OpenWorldTourScreen);
  fields.Handler("Exposed_OpenMultiplayerScreen", &HomeScreen::Exposed_OpenMultiplayerScreen);
  fields.Handler("Exposed_SearchForOpponent", &HomeScreen::Exposed_SearchForOpponent);
  fields.Handler("Exposed_OpenArcadeScreen", &HomeScreen::Exposed_OpenArcadeScreen);
  fields.Handler("Exposed_OpenCharacterSelectionScreen", &HomeScreen::Exposed_OpenCharacterSelectionScreen);
  fields.Handler("Exposed_FriendsScreen", &HomeScreen::Exposed_FriendsScreen);
  fields.Handler("Exposed_ShowNewsFeed", &HomeScreen::Exposed_ShowNewsFeed);
  fields.Handler("Exposed_OnShopClick", &HomeScreen::Exposed_OnShopClick);
  fields.Handler("Exposed_ShowSettings", &HomeScreen::Exposed_ShowSettings);
}

Routine HomeScreen::Init(ScreenOptions) {
  co_await SceneLoader::instance()->TryLoadArena("", /*asMenu=*/true, /*active=*/false);
  GameData::Mode().CurrentGameMode = tarvocore::GameMode::None;
  TarvoEvent::instance()->LogGotToMainMenu(PlayFabUserData::instance()->CurrentRank);

  InitializePromoBanners();
  // The target falls with each banner that fails: of three promotions with one failure, the wait
  // ends at two shown. With no promotions it is 0 and the wait ends at once.
  co_await Until([this] { return PromoContainer->DisplayCount() >= loadingPromoCount; });
  PromoContainer->ActivateFirst();
  // Read after the wait, when failed banners have been taken off the count, so the container is
  // also hidden if every banner failed.
  PromoContainer->GetNode().SetActive(loadingPromoCount > 0);

  co_await AudioManager::instance()->LoadMusic(ResourceConstants::MAIN_MENU_MUSIC,
                                               ResourceConstants::MENU_MUSIC_ASSET_BUNDLE);
  if (friendsWidgetPrefrence) Instantiate(*friendsWidgetPrefrence, &GetNode());
  for (const auto& badge : {ShopBadge, CharBadge, NewsBadge}) {
    badge->UpdateBadge();
  }
  co_await NextFrame();
}

void HomeScreen::PreparePackages() {
  // A set, so a package shared by several promotions is requested once.
  std::set<std::string> packages{PROMO_ASSET_BUNDLE, ResourceConstants::MENU_MUSIC_ASSET_BUNDLE};
  for (const auto& promo : RunningPromotions()) {
    packages.insert(promo.IconBundleName);
  }
  for (const std::string& package : packages) {
    AssetBundleManager::LoadOrDownloadAssetBundleAsync(package, {});
  }
}

void HomeScreen::InitializePromoBanners() {
  const auto promotions = RunningPromotions();
  // Set before any load starts, because each failing load lowers it; set later, it would overwrite
  // those decrements and `Init` would wait for banners that never come.
  loadingPromoCount = static_cast<int>(promotions.size());
  PromoContainer->Setup(*this);
  for (const auto& promo : promotions) {
    StartRoutine(LoadPromoAsset(promo));
  }
}

// Loads one banner's picture and page and adds it to the container. The promotion is taken by
// value because the routine outlives the loop variable it is started with.
Routine HomeScreen::LoadPromoAsset(tarvocore::PromoEvent promo) {
  const Answer<std::shared_ptr<Sprite>> pictureLoad;
  const Answer<std::shared_ptr<Template>> pageLoad;
  // Both loads are started before either is awaited, so they run side by side.
  AssetBundleManager::LoadAssetFromBundleAsync<Sprite>(promo.IconBundleName, promo.IconBundleID, pictureLoad);
  AssetBundleManager::LoadAssetFromBundleAsync<Template>(PROMO_ASSET_BUNDLE, promo.Prefab, pageLoad);
  const auto picture = co_await pictureLoad;
  const auto page = co_await pageLoad;
  // `AddPromo` is reached only with both the picture and the page. Whichever of the three fails,
  // the count drops by exactly one.
  if (!picture || !page || !PromoContainer->AddPromo(promo, *page, picture)) --loadingPromoCount;
}

void HomeScreen::OnStart() {
  // After a gift, the check waits until its summary has closed.
  if (!CheckLoginReward()) CheckForPendingPurchases();
  NotificationManager::instance()->InBootFlow = false;
  TarvoScreen::OnStart();
}

void HomeScreen::CheckForPendingPurchases() {
  // `WhileAlive` drops the answer if the screen has gone by the time the store replies, so no
  // popup appears over another screen on its behalf.
  Store::instance()->CheckPendingRealMoneyPurchases(WhileAlive(this, [](bool pending) {
    if (!pending) return;
    UIManager::instance()->ShowMessagePopup(
        UIManager::TranslateTerm("IDS_TARVO_D01_UI_SYSTEM_POPUP_HEADER_PURCHASEREADY"),
        UIManager::TranslateTerm("IDS_TARVO_D01_UI_SYSTEM_POPUP_DESC_PURCHASEREADY"),
        UIManager::TranslateTerm("IDS_TARVO_D01_UI_SYSTEMS_BTN_CLOSE"));
  }));
}

void HomeScreen::SetInteractable(bool isActive) {
  // Banner texts are refreshed each time the screen becomes usable, and a swipe under way is
  // cancelled when it stops being so.
  isActive ? PromoContainer->UpdateTranslations() : PromoContainer->CancelSwipe();
  TarvoScreen::SetInteractable(isActive);
}

void HomeScreen::Exposed_OpenWorldTourScreen() {
  UIManager::instance()->ShowScreen(ScreenNames::WorldTour);
}

void HomeScreen::Exposed_OpenMultiplayerScreen() {
  UIManager::instance()->ShowScreen(ScreenNames::Multiplayer);
}

void HomeScreen::Exposed_SearchForOpponent() {
  // Logged even if no search has been hooked up to `StartRankedSearch`, in which case the tap does
  // nothing more.
  TarvoEvent::instance()->LogTagEvent(TarvoEventType::QueueMatch);
  if (StartRankedSearch) StartRankedSearch();
}

void HomeScreen::Exposed_OpenArcadeScreen() {
  UIManager::instance()->ShowScreen(ScreenNames::Arcade);
}

void HomeScreen::Exposed_OpenCharacterSelectionScreen() {
  UIManager::instance()->ShowScreen(ScreenNames::CharacterSelect);
}

void HomeScreen::Exposed_FriendsScreen() {
  UIManager::instance()->ShowScreen(ScreenNames::FriendScreen);
}

void HomeScreen::Exposed_ShowNewsFeed() {
  // The callback uses this screen's badge, so it is guarded by `WhileAlive` in case home is
  // destroyed first.
  UIManager::instance()->ShowScreen(ScreenNames::NewsFeed, {},
                                    WhileAlive(this, [this](TarvoScreen&) { NewsBadge->UpdateBadge(); }));
}

void HomeScreen::Exposed_OnShopClick() {
  Store::instance()->OpenShop(0);
}

void HomeScreen::Exposed_ShowSettings() {
  // The overlay is an optional field; without one the tap does nothing.
  if (SettingsOverlay) UIManager::instance()->ShowScreen(*SettingsOverlay);
}

}  // namespace tarvo
