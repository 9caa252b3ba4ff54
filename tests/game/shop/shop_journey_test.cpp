/*
 * Plays the shop from the home screen by taps and checks what the player sees against what the
 * server holds. A test boots to home, opens the shop, waits for a panel or payment sheet, acts on
 * it, and then compares wallet and server once the store is idle. The store lowers the wallet
 * before the server has answered, so comparisons go through WaitUntilIdle first. Derived fixtures
 * change only the test server's options, to show tips, sell another currency or refuse real money.
 * Stored settings script the platform store's next outcome and must be set before the tap that
 * buys.
 */
#include "engine/anim/animator.h"
#include "engine/localization/localization.h"
#include "engine/os/stored_settings.h"
#include "engine/particles/particle_system.h"
#include "engine/render/camera.h"
#include "engine/text/label.h"
#include "engine/time/time.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/raw_image.h"
#include "engine/ui/rect_transform.h"
#include "game/backend/player/play_fab_user_data.h"
#include "game/backend/session/play_fab_manager.h"
#include "game/battle/character/battle_character_controller.h"
#include "game/battle/director/battle_manager.h"
#include "game/battle/rendering/character_shadow.h"
#include "game/shell/controls/tooltip_component.h"
#include "game/shell/screens/ui_manager.h"
#include "game/shop/shop_button.h"
#include "game/shop/shop_confirmation.h"
#include "game/shop/shop_scene_manager.h"
#include "game/shop/shop_screen.h"
#include "game/shop/store.h"
#include "services/backend_client.h"
#include "services/store/platform_store.h"
#include "support/game_test.h"
#include "support/title_data.h"

namespace tarvo {
namespace {

using tarvocore::HardCurrencyPlayFabKey;
using tarvocore::SoftCurrencyPlayFabKey;

/// A new player in the shop, as they would go: from home, by taps.
class ShopJourney : public GameTest {
 protected:
  // Derived fixtures hand their server options through here, because the server's title data and
  // kind are fixed before a test body runs.
  explicit ShopJourney(TestServerOptions options = {}) : GameTest(std::move(options)) {}

  void OpenShop() {
    Tap("ShopButton");
    WaitForScreen(ScreenNames::Shop);
    WaitUntilIdle();
  }

  void WaitUntilIdle() {
    // Both conditions are needed: purchases can be gathered into a request that still waits to be
    // answered, as with three quick card taps. The wait for the backend then lets the remaining
    // calls finish.
    WaitUntil([] { return !Store::instance()->Busy() && !Store::instance()->HasPendingRequests(); },
              "the shop");
    WaitForBackend();
  }

  /// A player with money to spend: the home screen takes the gift, and the next start shows it.
  void BootRichToHome() {
    BootToHome();
    // The gift is addressed by player id, which is read after the first boot. The second boot lets
    // home take the gift, and the backend wait finishes that before the third boot reads the new
    // balances.
    ASSERT_EQ(server.Gift({PlayFabManager::instance()->PlayFabId, "GD=5000", "GM=2000"}), 0) << server.Log();
    BootToHome();
    WaitForBackend();
    BootToHome();
  }

  static int Wallet(const char* currency) { return Player().GetCurrencyValue(currency); }

  /// What the server holds.
  tarvocore::CurrencyAmounts ServerBalances() {
    // The empty optional means that no answer has come yet. A failed call fills it with empty
    // amounts, so the wait ends on failure as well as on success.
    std::optional<tarvocore::CurrencyAmounts> balances;
    BackendClient::Current().Fetch<tarvocore::CurrencyAmounts>(
        "GetCombinedInfo", Json::Object({{"VirtualCurrencies", true}}), "VirtualCurrencies",
        [&balances](const tarvocore::CurrencyAmounts& answer) { balances = answer; },
        [&balances](const BackendError&) { balances = tarvocore::CurrencyAmounts(); });
    WaitUntil([&] { return balances.has_value(); }, "the balances");
    return *balances;
  }

  void ExpectTheWalletIsTheServers(std::string_view step) {
    // A purchase changes the wallet ahead of the server, so comparing before the requests are
    // settled could report a difference that is only a matter of timing.
    WaitUntilIdle();
    const auto balances = ServerBalances();
    for (const char* currency :
         {HardCurrencyPlayFabKey, SoftCurrencyPlayFabKey, tarvocore::TarvoCoinsPlayFabKey})
      EXPECT_EQ(Wallet(currency), balances.at(currency)) << currency << " after " << step;
  }

  // A node that is missing and one hidden by itself or by a parent both count as closed, so waits
  // can use this before a panel exists and after it has gone.
  static bool IsOpen(std::string_view name) {
    const Node* node = FindNode(name);
    return node && node->IsActiveInHierarchy();
  }

  ShopConfirmation& WaitForPanel(std::string_view name) {
    WaitUntil([&] { return IsOpen(name); }, name);
    // The node becomes active at the start of the opening animation. The extra half second lets it
    // settle, so that the taps and screenshots which follow find the panel in place.
    RunSeconds(0.5);
    return *FindNode(name)->Get<ShopConfirmation>();
  }

  /// Answers the platform store's payment sheet.
  void Pay(std::string_view button = "BuyButton") {
    WaitForNode("payment_sheet/BuyButton");
    RunSeconds(0.3);
    Tap(fmt::format("payment_sheet/{}", button));
    // The sheet's close is not the purchase's end: the platform store answers afterwards. Callers
    // therefore go on to wait for the gems, a popup or an idle store.
    WaitUntil([] { return !Ui().IsShowing(ScreenNames::PaymentSheet); }, "the sheet's close");
  }

  void ClosePanel(std::string_view name) {
    // The store is left to settle before the tap, so a purchase still under way is not mixed up
    // with the closing.
    WaitUntilIdle();
    Tap(fmt::format("{}/Panel/CloseButton", name));
    WaitUntil([&] { return !IsOpen(name); }, "the panel's close");
  }
};

TEST_F(ShopJourney, ANewPlayerBuysCardsAChestAndGemsAndTheWalletFollowsTheServer) {
  BootRichToHome();
  Screenshot("shop_home");
  OpenShop();
  Screenshot("shop_cards");

  // Three quick taps on a skill's card: one request, and each purchase at the next tier's price.
  Tap("Slot1/item_button");
  ShopConfirmation& cards = WaitForPanel("ShopPurchase");
  const auto item = cards.ConfiguredCatalogItem();
  ASSERT_TRUE(item && item->AdditionalPurchaseConfig);
  // The balance is taken before the first tap, because each tap lowers the wallet at once.
  const int gold = Wallet(item->Currency.c_str());
  const auto& tiers = *item->AdditionalPurchaseConfig;
  Screenshot("shop_skill_panel");
  for (int i = 0; i < 3; ++i) {
    Tap("ShopPurchase/SkillFrame/BuyOne");
    RunSeconds(0.2);
  }
  // The price rises by tier within one visit, so the sum is prices[0] + prices[1] + prices[2] and
  // not three times the first. This is checked before the server has answered, which the next line
  // confirms.
  EXPECT_EQ(Wallet(item->Currency.c_str()), gold - tiers.prices[0] - tiers.prices[1] - tiers.prices[2]);
  EXPECT_TRUE(Store::instance()->HasPendingRequests()) << "the three wait as one request";
  ExpectTheWalletIsTheServers("three cards");
  Screenshot("shop_skill_bought");
  ClosePanel("ShopPurchase");

  // A chest: its odds, then its opening.
  Tap("Tabs/Chests");
  RunSeconds(0.5);
  Screenshot("shop_chests");
  const Camera& view = *Store::instance()->Shop->ScreenCanvas()->GetCamera();
  // Both nodes are projected through the shop's own camera, so they can be compared as points on
  // the screen although they stand in different parts of the scene.
  const auto onScreen = [&](const Node& node) { return Vec2(view.WorldToScreenPoint(node.Position())); };
  const auto buttons = FindNode("ChestButtons")->Children();
  for (int i = 0; i < 4; ++i) {
    SCOPED_TRACE(i);
    ASSERT_LT(i, std::ssize(buttons));
    // Buttons are counted from 0 and plinths from 1, so button 0 is matched with Plinth1/Tag and
    // button 3 with Plinth4/Tag. The assertion above keeps the index within the buttons that
    // exist.
    const Vec2 stand = onScreen(*FindNode(fmt::format("Plinth{}/Tag", i + 1)));
    EXPECT_LT(glm::distance(onScreen(*buttons[i]), stand), 1.0f) << "a chest's button lies over its stand";
  }
  Tap("ChestButtons/gacha_button");
  WaitForPanel("GachaPurchase");
  Screenshot("shop_chest_panel");
  Tap("GachaPurchase/Info/Buy");
  WaitForScreen(ScreenNames::GachaRewards);
  RunSeconds(1);
  Screenshot("shop_chest_reveal");
  WaitUntil(
      [&] {
        // Taps carry the reveal forward, at most on each fifteenth frame (15, 30, 45 and so on),
        // so that one tap can take effect before the next. The chest is done when the panel
        // beneath it has closed too.
        if (Time::FrameCount() % 15 == 0) TapAt({270, 480});
        return !IsOpen("GachaPurchase");
      },
      "the chest's end", 120);
  ExpectTheWalletIsTheServers("a chest");

  // Gems from the platform store, which costs nothing here.
  Tap("Tabs/Currency");
  RunSeconds(0.5);
  Screenshot("shop_currency");
  const int gems = Wallet(HardCurrencyPlayFabKey);
  Tap("Slot1/item_button");
  WaitForNode("payment_sheet/BuyButton");
  RunSeconds(0.5);
  Screenshot("shop_payment_sheet");
  EXPECT_EQ(FindNode("payment_sheet/Price/Amount")->Get<Label>()->Text(), "$0.99");
  EXPECT_EQ(Wallet(HardCurrencyPlayFabKey), gems) << "nothing before the player says yes";
  Pay();
  // The wait asks for exactly 80 more than before the sheet, so a pack credited twice would not
  // pass for one delivery.
  WaitUntil([&] { return Wallet(HardCurrencyPlayFabKey) == gems + 80; }, "the gems", 30);
  ExpectTheWalletIsTheServers("a gem pack");
  Screenshot("shop_gems_bought");
}

TEST_F(ShopJourney, ACardBoughtOutSaysSoldOutWithNoAmountLeftOverIt) {
  BootRichToHome();
  OpenShop();
  std::string unlockedSkill;
  // The shelf's contents are not fixed by the test, so the first of six slots with an unlocked
  // skill is taken. A slot without an item, or whose item is no skill of the player's, is passed
  // over.
  for (int slot = 1; slot <= 6 && unlockedSkill.empty(); ++slot) {
    const auto& item =
        FindNode(fmt::format("Slot{}/item_button", slot))->Get<ShopButton>()->ConfiguredCatalogItem();
    const auto* skill = item ? Player().GetPlayerSkill(item->ItemID) : nullptr;
    if (skill && skill->Unlocked()) unlockedSkill = fmt::format("Slot{}/item_button", slot);
  }
  ASSERT_FALSE(unlockedSkill.empty()) << "a card of a skill that the player has, which sells by the many";
  Tap(unlockedSkill);
  ShopConfirmation& panel = WaitForPanel("ShopPurchase");
  WaitUntil(
      [&] {
        // A tap is sent only when the previous purchase has settled and some of the card is left.
        // The item is read from the panel anew each time, because its stock changes with each
        // purchase.
        if (!Store::instance()->Busy() && !Store::instance()->HasPendingRequests() &&
            Time::FrameCount() % 20 == 0 && !panel.ConfiguredCatalogItem()->IsSoldOut())
          TapAt(PositionOf(*FindNode("ShopPurchase/SkillFrame/BuyMany")));
        return panel.ConfiguredCatalogItem()->IsSoldOut();
      },
      "the last of the card", 120);
  WaitUntilIdle();
  RunSeconds(0.5);
  Screenshot("shop_skill_sold_out");
  // The two labels share one button, so the sold-out text may show only when the caption is
  // hidden.
  EXPECT_TRUE(IsOpen("ShopPurchase/SkillFrame/BuyMany/SoldOut"));
  EXPECT_FALSE(IsOpen("ShopPurchase/SkillFrame/BuyMany/Caption"));
}

TEST_F(ShopJourney, TheShelvesComeInAndAPanelOpensOverABlurredStillOfTheStall) {
  BootToHome();
  OpenShop();
  RunSeconds(1);
  const Handle<Animator> items = Store::instance()->Shop->GetNode().Get<Animator>();
  ASSERT_TRUE(items);
  EXPECT_TRUE(items->CurrentState().IsName("Shown")) << "the intro has played";

  Node& shop = Store::instance()->Shop->GetNode();
  const RawImage* still = shop.Find("Snapshot")->Get<RawImage>();
  const Node& blur = *shop.Find("Blur");
  // The still and the blur go together: both are off while the shelves are in use, on behind an
  // open panel, and off again after its close.
  EXPECT_FALSE(still->IsEnabled());
  Tap("Slot1/item_button");
  WaitForPanel("ShopPurchase");
  EXPECT_TRUE(still->IsEnabled() && still->GetTexture()) << "the stall stands blurred behind the panel";
  EXPECT_TRUE(blur.IsActiveSelf());
  Screenshot("shop_panel_over_still");
  ClosePanel("ShopPurchase");
  EXPECT_FALSE(still->IsEnabled());
  EXPECT_FALSE(blur.IsActiveSelf());

  Store::instance()->Shop->Exposed_CloseShop();
  RunFrames(1);
  // The handle is empty if the screen has already been destroyed by this frame, so the outro is
  // checked only while the animator is alive.
  if (items) {
    EXPECT_TRUE(items->CurrentState().IsName("Outro")) << "the shelves go out";
  }
  WaitForScreen(ScreenNames::Home);
}

TEST_F(ShopJourney, EachShelfTileFadesWithTheSameTwoPooledEffects) {
  BootToHome();
  OpenShop();
  const ShopSceneItem& tile = *FindNode("Slot1/item_button")->GetInChildren<ShopSceneItem>();
  // The handles are kept from before the tab changes and compared with the tile's own afterwards.
  // Equal handles show that a fade reuses its effect, since a newly made one would have another
  // handle.
  const Handle<ParticleSystem> fadeIn = tile.FadeInEffect();
  const Handle<ParticleSystem> fadeOut = tile.FadeOutEffect();
  ASSERT_TRUE(fadeIn && fadeOut);
  EXPECT_TRUE(fadeIn->GetNode().IsChildOf(tile.GetNode()));
  Tap("Tabs/Currency");
  // Two frames are enough for the tap to start the old card's fade, and few enough to catch it
  // still playing.
  RunFrames(2);
  EXPECT_TRUE(fadeOut->IsPlaying()) << "the card goes";
  RunSeconds(0.5);
  EXPECT_EQ(tile.FadeInEffect(), fadeIn) << "no effect is made per fade";
  EXPECT_EQ(tile.FadeOutEffect(), fadeOut);
  Screenshot("shop_currency_faded_in");
}

TEST_F(ShopJourney, ASkillCardsOwnerStandsInThePanelAndRepeatsTheSkill) {
  BootToHome();
  OpenShop();
  Tap("Slot1/item_button");
  ShopConfirmation& panel = WaitForPanel("ShopPurchase");
  // The panel is visible before its characters have loaded. Until InteractCondition holds, the
  // battle controllers read below may not be there.
  WaitUntil([&] { return panel.InteractCondition(); }, "the models");
  const auto battle = BattleManager::instance();
  const Handle<BattleCharacterController> owner = battle->Player1BattleController;
  ASSERT_TRUE(owner && battle->Player2BattleController) << panel.ConfiguredCatalogItem()->ItemID;
  EXPECT_TRUE(owner->GetNode().IsChildOf(panel.GetNode()));
  EXPECT_TRUE(battle->Player2BattleController->GetNode().IsChildOf(panel.GetNode())) << "the unseen opponent";
  bool played = false;
  // The owner rests between repeats, so the animation is sampled each frame for up to 240 frames.
  // Neither Idle nor None counts as the skill's move, and the loop stops at the first other
  // animation.
  for (int frame = 0; frame < 240 && !played; ++frame) {
    RunFrames(1);
    const CharacterAnimType now = owner->GetCurrentAnimationType();
    played = now != CharacterAnimType::Idle && now != CharacterAnimType::None;
  }
  EXPECT_TRUE(played) << "the skill's move plays after a rest";
  Screenshot("shop_skill_move");
  ClosePanel("ShopPurchase");
  // The handle does not keep the character alive: it reads as empty once the panel has destroyed
  // its models.
  EXPECT_FALSE(owner) << "the character goes with the panel";
}

TEST_F(ShopJourney, APanelOpensAndClosesThroughItsAnimation) {
  BootToHome();
  OpenShop();
  Tap("Slot1/item_button");
  ShopConfirmation& panel = WaitForPanel("ShopPurchase");
  const Handle<Animator> animator = panel.GetNode().Get<Animator>();
  ASSERT_TRUE(animator);
  EXPECT_TRUE(animator->CurrentState().IsName(ShopConfirmation::IDLE_STATE)) << "the opening has settled";
  WaitUntilIdle();
  // The button is tapped directly because ClosePanel returns only when the panel has gone, which
  // would skip the frames in which the closing animation still plays.
  Tap("ShopPurchase/Panel/CloseButton");
  RunFrames(2);
  EXPECT_TRUE(IsOpen("ShopPurchase")) << "the closing plays first";
  EXPECT_TRUE(Store::instance()->Shop->IsShowingConfirmPopup);
  WaitUntil([&] { return !IsOpen("ShopPurchase"); }, "the panel's close", 5);
  // The shop's flag has to fall together with the panel, having stayed up through the whole
  // closing animation.
  EXPECT_FALSE(Store::instance()->Shop->IsShowingConfirmPopup);
}

/// A player past the main tutorial, whose first visit to the shop shows its tips.
class ShopOnFirstVisit : public ShopJourney {
 protected:
  ShopOnFirstVisit()
      : ShopJourney({.TitleData = {{"Tutorial 2.0", FirstVisitTipsAlone()},
                                   {"ScenesWithOnDemand", ReadTitleData("ScenesWithOnDemand").value().Dump()},
                                   {"TutorialAssetBundles", "[]"}}}) {}

  static bool ATipShows() {
    // One visible bubble is enough. A tip whose bubble is missing or hidden does not count, even
    // though its component is still in the scene.
    return std::ranges::any_of(Scene::FindComponents<TooltipComponent>(), [](const TooltipComponent* tip) {
      const Node* bubble = tip->GetNode().Find("Container/Bubble");
      return bubble && bubble->IsActiveInHierarchy();
    });
  }
};

TEST_F(ShopOnFirstVisit, APanelOpenedOverTheTipsPutsThemAway) {
  BootToHome();
  // The shop is opened by hand, without OpenShop's wait for an idle store, and the test waits for
  // the tips instead. They must be showing before the card is tapped, or the last check would
  // prove nothing.
  Tap("ShopButton");
  WaitForScreen(ScreenNames::Shop);
  WaitUntil([] { return ATipShows(); }, "the shop's tips");
  Tap("Slot1/item_button");
  WaitForPanel("ShopPurchase");
  EXPECT_FALSE(ATipShows()) << "the tabs' tip would lie over the panel's arrows";
}

TEST_F(ShopJourney, TheCardsTabReadsWholeInBothLanguagesAndTheRibbonLeavesThePadlockBare) {
  constexpr float SMALLEST_TEXT = 32;
  BootToHome();
  for (const char* language : {"en", "es"}) {
    // The language is set at home, before the shop opens, so the screen is built in it. Each round
    // ends at home again, ready for the next language.
    Localization::SetLanguage(language);
    OpenShop();
    RunSeconds(1);
    Screenshot(fmt::format("shop_cards_{}", language));
    // TextFaults is compared with an empty list and not just tested for emptiness, so a failure
    // prints the faults themselves.
    EXPECT_EQ(TextFaults(SMALLEST_TEXT, {}), std::vector<std::string>{}) << language;
    for (const char* text : {"Notices/Refresh/Caption", "Notices/Refresh/Time"})
      EXPECT_EQ(FindNode(text)->Get<Label>()->GetLayout().LineCount, 1) << text << ", within its pill";
    // The stall's sign is of its wood: a face of the main action's gold would pass for a second gold button.
    const Color face = FindNode("Stage/Sign/Face")->Get<Image>()->GetColor();
    EXPECT_NE(face.ToHex(), Color::Parse("#FFC247")->ToHex()) << "the sign's face";
    const Node* lock = FindNode("Featured/Tag/Lock");
    // The padlock is there only for some featured characters, so the overlap is checked just when
    // one shows.
    if (lock && lock->IsActiveInHierarchy()) {
      const Rect ribbon = FindNode("Notices/FeaturedRibbon")->Get<RectTransform>()->ScreenRect();
      EXPECT_FALSE(lock->Get<RectTransform>()->ScreenRect().Overlaps(ribbon))
          << "the padlock under the ribbon";
    }
    Tap("Header/BackButton");
    WaitForScreen(ScreenNames::Home);
  }
}

TEST_F(ShopJourney, TheBundleShowsWhatItHoldsOnItsCardAndInItsPanel) {
  constexpr float SMALLEST_TEXT = 32;
  BootToHome();
  for (const char* language : {"en", "es"}) {
    SCOPED_TRACE(language);
    Localization::SetLanguage(language);
    OpenShop();
    Tap("Tabs/Chests");
    RunSeconds(1);
    Screenshot(fmt::format("shop_offer_tile_{}", language));
    // The expected text is looked up at the time of the check, so the same line holds in both
    // languages.
    EXPECT_EQ(TextOf("OfferTile/Value/Caption"),
              UIManager::TranslateTerm("IDS_TARVO_D01_UI_STORE_OFFER_VALUE"))
        << "the card says what its multiplier is of";
    EXPECT_EQ(TextFaults(SMALLEST_TEXT, {}), std::vector<std::string>{});

    Tap("OfferTile");
    const auto offer = WaitForPanel("OfferPurchase").ConfiguredCatalogItem();
    Screenshot(fmt::format("shop_offer_panel_{}", language));
    // OfferContentTypes and Amount run in parallel: the position of "GD" in the first is the index
    // of its amount in the second. If gold stood second, the panel would have to show
    // Amount.at(1).
    const auto gold = std::ranges::find(offer->OfferContentTypes, "GD");
    ASSERT_NE(gold, offer->OfferContentTypes.end());
    EXPECT_EQ(TextOf("OfferPurchase/Bundle/Gold/Amount"),
              std::to_string(offer->Amount.at(gold - offer->OfferContentTypes.begin())));
    EXPECT_TRUE(IsOpen("OfferPurchase/Bundle/Chest")) << "the chest in the bundle";
    EXPECT_TRUE(IsOpen("OfferPurchase/ChestCaption") && IsOpen("OfferPurchase/Contents/Cards"))
        << "what the chest holds, as a chest's own panel tells it";
    EXPECT_FALSE(IsOpen("OfferPurchase/Stage/Previous") || IsOpen("OfferPurchase/Stage/Next"))
        << "no arrow to another item, since the lists that they go through hold no offer";
    EXPECT_EQ(TextFaults(SMALLEST_TEXT, {}), std::vector<std::string>{});
    ClosePanel("OfferPurchase");
    Tap("Header/BackButton");
    WaitForScreen(ScreenNames::Home);
  }
}

TEST_F(ShopJourney, TheFeaturedCharacterOpensItsDescriptionAndTheShopComesBack) {
  BootToHome();
  OpenShop();
  // The character is loaded after the screen has opened, so its shadow can be looked for only once
  // an id is reported.
  WaitUntil([] { return !Store::instance()->Shop->SceneManager()->LoadedCharacterId().empty(); },
            "the stand");
  const Node* stand = Store::instance()->Shop->SceneManager()->GetNode().FindDescendant("Stand");
  EXPECT_TRUE(stand && stand->GetInChildren<CharacterShadow>())
      << "the character casts its shadow on the stand";
  Screenshot("shop_stand_shadow");
  Tap("stall_scene/StandTap");
  WaitForScreen(ScreenNames::CharacterDescription);
  Screenshot("shop_description");
  PressKey(Key::Escape);
  // The description has to be gone before the shop is awaited, and the slot is then looked up
  // afresh because nodes from before the visit may no longer exist.
  WaitUntilClosed(ScreenNames::CharacterDescription);
  WaitForScreen(ScreenNames::Shop);
  EXPECT_TRUE(FindNode("Slot1/item_button")) << "the shelves are there again";
}

TEST_F(ShopJourney, ACharacterCardPurchaseFlaresAroundTheCharacterAndItsBar) {
  BootToHome();
  OpenShop();
  Tap("Stage/Featured");
  ShopConfirmation& panel = WaitForPanel("ShopPurchase");
  // The form is checked first, since the button, stage and card counter used below belong to the
  // character cards' form of the panel.
  ASSERT_EQ(ShopConfirmation::FormOf(*panel.ConfiguredCatalogItem()), ShopConfirmation::Form::CharacterCards);
  Tap("ShopPurchase/Info/Buy");
  bool flared = false;
  WaitUntil(
      [&] {
        const Node* origin = FindNode("ShopPurchase/Stage/PurchaseEffect");
        const auto* flames = origin ? origin->GetInChildren<ParticleSystem>() : nullptr;
        // Once seen, the flare stays noted: the effect may have ended by the time the panel can be
        // used again, and the two need not be true in the same frame.
        flared = flared || (flames && flames->IsPlaying());
        return flared && panel.InteractCondition();
      },
      "the cards and their effect");
  const int cards = PlayFabUserData::instance()
                        ->GetPlayerCharacter(panel.ConfiguredCatalogItem()->ItemID)
                        ->CharacterFragments;
  EXPECT_GT(cards, 0);
  // The slash is part of the expected start, so a count of 5 matches "5/" but not "50/". The bar
  // may fill a little after the cards are credited, hence the wait.
  WaitUntil([&] { return TextOf("ShopPurchase/Cards/Fragments").starts_with(fmt::format("{}/", cards)); },
            "the bar to count the new cards");
  Screenshot("shop_character_cards_bought");
  ExpectTheWalletIsTheServers("character cards");
  ClosePanel("ShopPurchase");
}

TEST_F(ShopJourney, ADeferredPurchaseIsAnnouncedAtHomeAndDeliveredInTheShop) {
  BootToHome();
  OpenShop();
  Tap("Tabs/Currency");
  RunSeconds(0.5);
  StoredSettings::SetString(PlatformStore::NEXT_OUTCOME_KEY, "defer");
  // Approved only once the player is home: the game's calendar keeps up with real time, so a shorter wait
  // could end in the shop on a busy machine, which would deliver it there.
  constexpr double APPROVAL_SECONDS = 600;
  StoredSettings::SetFloat(PlatformStore::APPROVAL_SECONDS_KEY, APPROVAL_SECONDS);
  const int gems = Wallet(HardCurrencyPlayFabKey);
  Tap("Slot1/item_button");
  Pay();
  AnswerPopup("IDS_TARVO_D01_UI_SYSTEM_POPUP_DESC_PURCHASEDEFERRED");
  Screenshot("shop_deferred");
  // These handles outlive the screen and turn empty with it, which is how the wait below notices
  // that the shop has left.
  const Handle<ShopScreen> shop(Store::instance()->Shop);
  const Handle<Animator> shelves(shop->GetNode().Get<Animator>());
  std::string shelvesAtTheEnd;
  Tap("Header/BackButton");
  WaitUntil(
      [&] {
        // The animator cannot be read after the screen is destroyed, so its state is noted on each
        // check and the last note is the one compared.
        if (shelves) shelvesAtTheEnd = shelves->CurrentState().IsName("Gone") ? "gone" : "still there";
        return !shop;
      },
      "the shop to leave");
  EXPECT_EQ(shelvesAtTheEnd, "gone") << "the shelves leave before the screen does";
  WaitForScreen(ScreenNames::Home);
  // The calendar passes the approval time while the player is at home. The boot that follows makes
  // home check for pending purchases and announce this one.
  GetClock().MoveCalendar(APPROVAL_SECONDS);
  RunSeconds(3);

  BootToHome();
  AnswerPopup("IDS_TARVO_D01_UI_SYSTEM_POPUP_DESC_PURCHASEREADY");
  // Home only announces the purchase. The gems must stay as they were until the shop opens and
  // collects them.
  EXPECT_EQ(Wallet(HardCurrencyPlayFabKey), gems);
  OpenShop();
  WaitUntil([&] { return Wallet(HardCurrencyPlayFabKey) == gems + 80; }, "the delivery", 30);
  ExpectTheWalletIsTheServers("the delivery");
}

TEST_F(ShopJourney, EachFailureOfThePlatformStoreChargesNothing) {
  BootToHome();
  OpenShop();
  Tap("Tabs/Currency");
  RunSeconds(0.5);
  const int gems = Wallet(HardCurrencyPlayFabKey);
  for (const char* outcome :
       {"unavailable", "pending", "product", "cancel", "declined", "duplicate", "unknown"}) {
    StoredSettings::SetString(PlatformStore::NEXT_OUTCOME_KEY, outcome);
    Tap("Slot1/item_button");
    // The sheet's buy button is pressed in all seven cases, even for "cancel": the outcome comes
    // from the stored setting and not from the button.
    Pay();
    RunSeconds(1);  // The platform store answers a moment later, as a phone's does.
    WaitForScreen(ScreenNames::PopupGenericMessage);
    if (std::string_view(outcome) == "declined") Screenshot("shop_declined");
    Tap("popup_generic_message/AcceptButton");
    // The popup must be gone and the store idle before the next round, or the next tap could land
    // on the popup or meet a busy store.
    WaitUntil([] { return !Ui().IsShowing(ScreenNames::PopupGenericMessage); }, outcome);
    WaitUntilIdle();
  }
  EXPECT_EQ(TakeErrors().size(), 6u) << "each failure but the player's own cancel is logged";
  EXPECT_EQ(Wallet(HardCurrencyPlayFabKey), gems);
  ExpectTheWalletIsTheServers("the failures");
}

TEST_F(ShopJourney, ThePaymentSheetsCancelAndTheBackKeyBuyNothing) {
  BootToHome();
  OpenShop();
  Tap("Tabs/Currency");
  RunSeconds(0.5);
  const int gems = Wallet(HardCurrencyPlayFabKey);
  Tap("Slot2/item_button");
  WaitForNode("payment_sheet/BuyButton");
  RunSeconds(0.3);
  EXPECT_EQ(FindNode("payment_sheet/Price/Amount")->Get<Label>()->Text(), "$4.99");
  EXPECT_FALSE(FindNode("payment_sheet/Product/Name")->Get<Label>()->Text().empty());
  // The sheet can be left in two ways, by its button here and by the back key below. Both have to
  // end in the same message, with the wallet untouched.
  Pay("CancelButton");
  AnswerPopup("IDS_TARVO_D01_UI_SYSTEM_POPUP_DESC_USERCANCELLED");
  WaitUntilIdle();

  Tap("Slot1/item_button");
  WaitForNode("payment_sheet/BuyButton");
  RunSeconds(0.3);
  PressKey(Key::Escape);
  AnswerPopup("IDS_TARVO_D01_UI_SYSTEM_POPUP_DESC_USERCANCELLED");
  WaitUntilIdle();
  EXPECT_EQ(Wallet(HardCurrencyPlayFabKey), gems);
  ExpectTheWalletIsTheServers("two cancelled packs");
  EXPECT_THAT(StoredSettings::GetString(PlatformStore::LEDGER_KEY), testing::AnyOf("", "[]"))
      << "nothing open at the store";
}

TEST_F(ShopJourney, ThePanelsShortOfGoldMessageSpeaksOfGold) {
  BootToHome();
  OpenShop();
  Tap("Slot1/item_button");
  ShopConfirmation& panel = WaitForPanel("ShopPurchase");
  // The message is asked for directly, so the test does not need a player who is really short of
  // gold.
  panel.ShowNotEnoughCurrencyPopup(SoftCurrencyPlayFabKey);
  WaitForScreen(ScreenNames::PopupGenericMessage);
  const std::string& message = FindNode("popup_generic_message/Message")->Get<Label>()->Text();
  EXPECT_TRUE(message.starts_with("You do not have enough gold")) << message;
  Screenshot("shop_not_enough_gold");
}

TEST_F(ShopJourney, ANewRotationWhileTheShopIsOpenRefusesYesterdaysCardAndUndoesItsPrice) {
  BootRichToHome();
  OpenShop();
  Tap("Slot1/item_button");
  ShopConfirmation& panel = WaitForPanel("ShopPurchase");
  const std::string shown = panel.ConfiguredCatalogItem()->ItemID;
  // Only the server's clock is moved, by one day, so the open panel still offers a card from the
  // rotation that the server has just dropped.
  server.AdvanceClock(std::chrono::hours(24));
  Tap("ShopPurchase/SkillFrame/BuyOne");
  WaitForScreen(ScreenNames::PopupGenericMessage);
  Screenshot("shop_rotation_refused");
  Tap("popup_generic_message/AcceptButton");
  WaitUntilIdle();
  RunSeconds(1);
  // The price was taken from the wallet at the tap, so equality with the server shows that the
  // refusal gave it back.
  ExpectTheWalletIsTheServers("yesterday's card");
  EXPECT_TRUE(TakeErrors().empty()) << "a refusal that the player is shown is no fault of the game";
  // The panel never sells an item other than the one it shows.
  if (IsOpen("ShopPurchase")) {
    EXPECT_EQ(panel.ConfiguredCatalogItem()->ItemID, shown);
  }
}

/// A shop whose gold shelf sells tickets, which the status bar does not count.
class TicketShopJourney : public ShopJourney {
 protected:
  // The title data puts a single pack on the gold shelf: 5 of "TK" for 10 of "GM". The test relies
  // on both the amount and the currency.
  TicketShopJourney()
      : ShopJourney({.TitleData = {{"server/Shop", R"({"GoldPacks": [{"ItemID": "tickets_small", "Price": 10,
          "Currency": "GM", "IconOrPrefabName": "tickets", "ContentIDs": ["TK"], "Amount": [5],
          "DisplayName": "IDS_TARVO_D01_UI_STORE_ITEM_TICKETS_SMALL", "Description": "IDS_TARVO_D01_UI_STORE_ITEM_TICKETS_SMALL_DESC"}]})"}}}) {
  }
};

TEST_F(TicketShopJourney, APackOfAnotherCurrencyIsCreditedAndFreesTheBar) {
  BootToHome();
  OpenShop();
  Tap("Tabs/Currency");
  RunSeconds(0.5);
  const int tickets = Wallet(tarvocore::TarvoCoinsPlayFabKey);
  // Slot4 holds the pack from the title data. Being priced in gems, it opens the shop's own panel
  // and not the payment sheet.
  Tap("Slot4/item_button");
  WaitForPanel("ShopPurchase");
  Screenshot("shop_tickets_panel");
  EXPECT_THAT(FindNode("ShopPurchase/Info/Description")->Get<Label>()->Text(),
              testing::StartsWith("5 tickets"))
      << "the panel says what the gems buy";
  EXPECT_TRUE(FindNode("ShopPurchase/Stage/Currency/tickets")) << "the pack's model, from its package";
  Tap("ShopPurchase/Info/Buy");
  WaitUntil([&] { return Wallet(tarvocore::TarvoCoinsPlayFabKey) == tickets + 5; }, "the tickets");
  ExpectTheWalletIsTheServers("tickets");
  ClosePanel("ShopPurchase");
  // Leaving by the header shows that the bar takes taps again after a purchase in a currency that
  // it does not count.
  Tap("Header/BackButton");
  WaitForScreen(ScreenNames::Home);
}

/// A server that sells nothing for real money, as a public one.
class PublicShopJourney : public ShopJourney {
 protected:
  PublicShopJourney() : ShopJourney({.Private = false}) {}
};

TEST_F(PublicShopJourney, TheShopSaysThatNothingCanBeBoughtForRealMoney) {
  BootToHome();
  OpenShop();
  Tap("Tabs/Currency");
  RunSeconds(0.5);
  Screenshot("shop_purchases_unavailable");
  EXPECT_EQ(FindNode("Stage/Notices/NoRealMoney/Text")->Get<Label>()->Text(),
            "Purchases are unavailable on this server.");
  EXPECT_EQ(FindNode("Slot1/Tag/Price/Label")->Get<Label>()->Text(), "Unavailable");
  // Only real-money packs are marked unavailable. A pack paid for in gems keeps its price, since
  // it does not go through the platform store.
  EXPECT_NE(FindNode("Slot4/Tag/Price/Label")->Get<Label>()->Text(), "Unavailable") << "gold is for gems";
  Tap("Slot1/item_button");
  WaitForScreen(ScreenNames::PopupGenericMessage);
  EXPECT_FALSE(Ui().IsShowing(ScreenNames::PaymentSheet)) << "the server said no before the store asked";
  Tap("popup_generic_message/AcceptButton");
  WaitUntilIdle();
  EXPECT_TRUE(TakeErrors().empty()) << "a server that sells nothing is no fault of the game";

  Localization::SetLanguage("es");
  // The shop is left and opened again after the change of language, so the price tag is read from
  // a newly opened screen.
  Tap("Header/BackButton");
  WaitForScreen(ScreenNames::Home);
  OpenShop();
  Tap("Tabs/Currency");
  RunSeconds(0.5);
  Screenshot("shop_purchases_unavailable_es");
  EXPECT_EQ(FindNode("Slot1/Tag/Price/Label")->Get<Label>()->Text(), "No disponible");
}

TEST_F(ShopJourney, ThePaymentSheetSpeaksSpanish) {
  BootToHome();
  // The language changes after the boot, when the store has already started, so a product name
  // fixed at that start would still be in the earlier language.
  Localization::SetLanguage("es");
  OpenShop();
  Tap("Tabs/Currency");
  RunSeconds(0.5);
  Tap("Slot3/item_button");
  WaitForNode("payment_sheet/BuyButton");
  RunSeconds(0.5);
  Screenshot("shop_payment_sheet_es");
  EXPECT_EQ(FindNode("payment_sheet/Title")->Get<Label>()->Text(), "Confirma tu compra");
  EXPECT_EQ(FindNode("payment_sheet/Product/Name")->Get<Label>()->Text(),
            Localization::Translate("IDS_TARVO_D01_UI_STORE_ITEM_GEMS_LARGE"))
      << "in the language of the moment, though the store started in another";
  // Cancelling and answering the message ends the purchase, so the test leaves no open sheet
  // behind.
  Pay("CancelButton");
  AnswerPopup("IDS_TARVO_D01_UI_SYSTEM_POPUP_DESC_USERCANCELLED");
}

}  // namespace
}  // namespace tarvo
