/*
 * Drives the store and its purchase manager against a test server, from loading the catalogue to
 * buying, converting currency and failing. The fixture logs in, loads the player and creates the
 * store, whose success and failure events fill two lists that the tests read. Answers come later
 * than the calls, so a test acts, waits for the backend or a condition, and only then checks.
 * Balances are compared after another LoadPlayer where the server's own figures matter.
 */
#include "game/shop/store.h"

#include "engine/text/label.h"
#include "game/tutorial/tutorial_manager.h"
#include "support/backend_test.h"
#include "support/reported_events.h"
#include "support/screen_test.h"

namespace tarvo {
namespace {

using Result = PurchaseManager::PurchaseItemResult;
using Error = PurchaseManager::PurchaseError;
using enum Store::CatalogIndex;

class StoreTest : public BackendTest {
 protected:
  StoreTest()
      : BackendTest({.Content = true}, {.TitleData = {{"server/Shop", R"({"AllowFakePurchases": true})"}}}) {
    StartStore();
  }

  // The player must be loaded and the screen system running before the store starts. Both events
  // are subscribed to before Initialize, so that none raised during loading is missed. A test may
  // call this again after RestartGame; the store handle is then replaced, but the two lists keep
  // their entries.
  void StartStore() {
    LogIn();
    LoadPlayer();
    ScreenTest::StartScreenSystem();
    Node& managers = Node::Create("ShopManagers");
    managers.Add<TutorialManager>();
    store = &managers.Add<Store>();
    store->OnPurchaseSucessful.Subscribe([this](const Result& result) { bought.push_back(result); });
    store->OnPurchaseFailed.Subscribe([this](const Error& error) { errors.push_back(error); });
    store->Initialize({}, [] { ADD_FAILURE() << "The store did not load"; });
    WaitForBackend();
  }

  /// Ends as "success", "failure" or "cancel".
  Answer<std::string> Convert(const std::string& id, int amount) {
    // Copies of an Answer share their state: the callbacks hold copies, and the one returned still
    // sees the arrival. Each ending first checks that no other has come, so a conversion that ends
    // twice fails the test.
    const Answer<std::string> answer;
    const auto ending = [answer](const char* name) {
      return [answer, name] {
        EXPECT_FALSE(answer.HasArrived()) << "a second ending: " << name;
        answer(name);
      };
    };
    store->ShowConversionPopup(id, amount, ending("success"), ending("failure"), ending("cancel"));
    return answer;
  }

  std::string EndingOf(const Answer<std::string>& answer) {
    // The answer can come while the popup is still closing, so both are awaited before the store
    // must be free. Reading the answer is valid only once it has arrived.
    WaitUntil([&] { return answer.HasArrived() && !IsPopupShowing(); }, "the conversion's end");
    EXPECT_FALSE(store->Busy());
    return answer.await_resume();
  }

  static bool IsPopupShowing() { return UIManager::instance()->IsShowing(ScreenNames::PopupGenericMessage); }

  static int Badge(BadgeTypes type, const BadgeParameters& parameters = {}) {
    // The callback writes to a local, so it has to run before GetBadgeValue returns. A result of
    // -1 means that it never ran, as opposed to a badge of 0.
    int number = -1;
    BadgeManager::instance()->GetBadgeValue(
        type, [&](BadgeReturn value) { number = value.Number; }, parameters);
    return number;
  }

  Handle<Store> store;
  std::vector<Result> bought;
  std::vector<Error> errors;
};

TEST_F(StoreTest, TheCatalogueOutlastsAnOutageAndANewDayResetsThePurchaseCounts) {
  const std::string skillId = store->GetCatalog(Skills)->at(0)->ItemID;
  const std::string chestId = store->GetGachaPerRarity()->at("Epic");
  EXPECT_TRUE(store->IsGacha(chestId));
  EXPECT_EQ(store->GetCatalogIndexOfItem(skillId), Skills);
  EXPECT_EQ(store->GetCatalogIndexOfItem("vekt_02"), None);
  EXPECT_TRUE(store->GetCostumePricing("vekt_02") && !store->GetCostumePricing("vekt_01"));
  // Held by reference, so that the later checks see what a catalogue update does to the stored
  // count.
  int& purchases = UserData().GetPlayerSkill(skillId)->PurchaseCount;
  purchases = 2;

  server.Stop();
  // The failed update must still call back and free the store, and the chest stays known from the
  // catalogue loaded earlier.
  EXPECT_EQ(Await<BackendErrorCode>([this](auto done) {
              store->UpdateShopCatalog({}, [done](const auto&, BackendErrorCode code) { done(code); });
            }),
            BackendErrorCode::ServiceUnavailable);
  EXPECT_FALSE(store->Busy());
  EXPECT_TRUE(store->IsGacha(chestId));

  server.Start();
  // This update falls on the same day and keeps the 2 purchases; the one after the clock moves on
  // 24 hours sets them to 0.
  store->UpdateShopCatalog();
  WaitForBackend();
  EXPECT_EQ(purchases, 2);
  server.AdvanceClock(std::chrono::hours(24));
  store->UpdateShopCatalog();
  WaitForBackend();
  EXPECT_EQ(purchases, 0);
}

TEST_F(StoreTest, ClosingTheShopClearsItsBadgesForGood) {
  const Store::CatalogItemPtr character = store->GetCatalog(Character)->at(0);
  EXPECT_TRUE(store->IsBadged(*character));
  EXPECT_EQ(Badge(BadgeTypes::StoreItem, {character->ItemID}), 0) << "a badge's texts name no item object";
  EXPECT_GT(Badge(BadgeTypes::Store), 0);
  store->OnCloseShop();
  // The restarted game builds its badges anew, so a 0 afterwards shows that the clearing was
  // stored and not merely held in memory.
  RestartGame();
  StartStore();
  EXPECT_EQ(Badge(BadgeTypes::Store), 0);
}

TEST_F(StoreTest, QuickTapsOnOneItemTravelAsOnePurchase) {
  std::vector<bool> busyStates;
  store->OnBusyStateChange.Subscribe([&](bool busy) { busyStates.push_back(busy); });
  std::vector<int> deferred;
  const auto tap = [&](const std::string& id) {
    store->PurchaseItem(id, "GM", 20, 1, 0, false, [&](int amount) { deferred.push_back(amount); });
  };
  // The taps lie 0.8 seconds apart, and 2.4 seconds after the first the purchase is still pending
  // and the store not yet busy, so each tap has joined the waiting request.
  for (int count = 0; count < 3; ++count) {
    tap("gold_small");
    RunSeconds(0.8);
  }
  EXPECT_TRUE(store->HasPendingRequests() && busyStates.empty());
  // The store turns busy once and free once, so two entries mark one whole purchase.
  WaitUntil([&] { return busyStates.size() == 2; }, "the end of the purchase lock");
  EXPECT_EQ(deferred, std::vector({1, 1, 1}));
  ASSERT_EQ(bought.size(), 1u);
  EXPECT_EQ(bought[0].ObtainedItems[0][0].Amount, 3 * store->GetCatalog(Gold)->at(0)->Amount[0]);
  EXPECT_EQ(ReportedEvents("PurchaseItem").at(0).at("StoreID"), "IAP");

  tap("gold_small");
  tap("gold_large");  // Sends the first at once.
  tap("gold_large");  // Dropped, since the store is then busy.
  WaitUntil([&] { return !errors.empty(); }, "the refusal of the dear pack");
  // Three calls from the first round, one for gold_small and one for the first gold_large make 5;
  // the dropped tap calls nothing. Of the purchases, only the merged one and the single gold_small
  // succeed.
  EXPECT_EQ(deferred.size(), 5u);
  EXPECT_EQ(bought.size(), 2u);
  EXPECT_TRUE(UIManager::TranslateTerm(errors[0].error).starts_with("You do not have enough gems."));
  EXPECT_TRUE(TakeErrors().empty()) << "a refusal that the player is shown is no fault of the game";
  EXPECT_FALSE(store->Busy() || store->HasPendingRequests());
}

TEST(PurchaseResults, OnlyOneWithRewardsIsASuccess) {
  // A bare array holds rewards still to be applied, AlreadyObtainedResult those that are only to
  // be shown. An error wins over rewards beside it, and a group without a reward counts as no
  // result at all.
  const std::pair<const char*, const char*> cases[] = {
      {R"([[{"RewardId": "GD", "Amount": 5}]])", "apply"},
      {R"({"AlreadyObtainedResult": [[{"RewardId": "GD", "Amount": 5}]]})", "show"},
      {R"({"error": "no", "AlreadyObtainedResult": [[{"RewardId": "GD"}]]})", "no"},
      {"null", tarvocore::PURCHASE_UNAVAILABLE_MESSAGE},
      {"[]", tarvocore::PURCHASE_UNAVAILABLE_MESSAGE},
      {"[[]]", tarvocore::PURCHASE_UNAVAILABLE_MESSAGE},
  };
  for (const auto& [text, expected] : cases) {
    const auto outcome = PurchaseManager::ReadPurchaseResult(Json::Parse(text));
    const auto* result = std::get_if<Result>(&outcome);
    EXPECT_EQ(!result                      ? std::get<Error>(outcome).error
              : result->ApplyObtainedItems ? "apply"
                                           : "show",
              expected);
  }
}

TEST_F(StoreTest, APriceShowsItsIconAndWhetherItCanBePaid) {
  const auto text = Store::GetValueWithVirtualCurrencyIcon;
  // The player starts with 100 gold and 100 gems. A price of 150 gold is therefore red, while 100
  // gems are exactly enough and stay white.
  EXPECT_EQ(text(150, "GD", true), "<sprite=1><color=#FF0000FF>150</color>");
  EXPECT_EQ(text(100, "GM", true), "<sprite=0><color=#FFFFFFFF>100</color>");
  EXPECT_EQ(text(150, "TK", true), "<color=#FFFFFFFF>150</color>");
  EXPECT_EQ(text(0.99f, "RM", false), "0.99");
}

TEST_F(StoreTest, AConversionChangesBothSidesAlike) {
  const auto conversion = Convert("GD", 231);
  // The answer is read without waiting, so the refusal has to come before Convert returns. It must
  // also leave the first popup usable.
  EXPECT_EQ(Convert("GD", 5).await_resume(), "failure") << "one is open";
  WaitForNode("PurchaseButton");
  RunSeconds(0.5);
  Screenshot("conversion_offer");
  EXPECT_EQ(FindNode("popup_generic_message/Message")->Get<Label>()->Text(),
            "You are 231 gold short. Buy 231 gold for 12 gems?")
      << "what the gems buy, which is what the server credits below";
  Tap("PurchaseButton");
  EXPECT_EQ(EndingOf(conversion), "success");
  // A copy, because LoadPlayer fetches the balances again. Locally 100 - 12 = 88 gems and 100 +
  // 231 = 331 gold, and the server must agree.
  const auto mirrored = UserData().VirtualCurrencies;
  EXPECT_EQ(mirrored.at("GM"), 88);
  EXPECT_EQ(mirrored.at("GD"), 331);
  LoadPlayer();
  EXPECT_EQ(UserData().VirtualCurrencies, mirrored);
}

TEST_F(StoreTest, EveryOtherConversionEndsAndFreesTheStore) {
  // So much gold costs more than the 100 gems at hand. The purchase button then leads to a second
  // choice, and accepting that ends the conversion as a cancel, since nothing was bought.
  const auto goToShop = Convert("GD", 9000);
  WaitForNode("PurchaseButton");
  RunSeconds(0.5);
  Screenshot("conversion_too_dear");
  Tap("PurchaseButton");
  Tap("AcceptButton");
  EXPECT_EQ(EndingOf(goToShop), "cancel");

  const auto dropped = Convert("GD", 20);
  WaitForNode("PurchaseButton");
  // This closes the popup without any button, yet the conversion must still end, or the store
  // would stay busy.
  UIManager::instance()->ClearScreens();
  EXPECT_EQ(EndingOf(dropped), "cancel");

  EXPECT_EQ(EndingOf(Convert("XX", 1)), "failure");
  EXPECT_EQ(TakeErrors().size(), 1u);

  server.Stop();
  // The offer opens even without a server; the failure comes only after the tap and leaves the 100
  // gems as they were.
  const auto late = Convert("GD", 20);
  Tap("PurchaseButton");
  WaitUntil([] { return !IsPopupShowing(); });
  EXPECT_EQ(EndingOf(late), "failure");
  EXPECT_EQ(UserData().HardCurrency(), 100);
}

TEST_F(StoreTest, ALateAnswerIsAnnouncedUntilItComes) {
  store->StartPurchaseTimeout();
  RunSeconds(Store::PURCHASE_TIMEOUT_TIME - 0.2);
  EXPECT_FALSE(IsPopupShowing());
  RunSeconds(1);
  // Escape must not dismiss the notice: its text is still there a second later, and it goes when
  // CloseTimeOutPopup is called.
  PressKey(Key::Escape);
  RunSeconds(1);
  EXPECT_TRUE(WaitForNode("Body/Message").Get<Label>()->Text().starts_with("The shopkeeper"));
  Screenshot("transaction_delay");
  store->CloseTimeOutPopup();
  RunSeconds(1);
  EXPECT_FALSE(IsPopupShowing());
}

TEST_F(StoreTest, TheBackendsCatalogueSellsDirectlyByOrderAndForFakeMoney) {
  PurchaseManager manager;
  int purchases = 0;
  int failures = 0;
  const auto count = [&](const auto& items) { purchases += static_cast<int>(items.size()); };
  const auto fail = [&] { ++failures; };
  manager.FakePurchase("small_gem_pack", 99, "IAP", "Main", count, fail);
  // Started without waiting for the fake purchase, so both have to get through, and the one wait
  // covers them.
  manager.PurchaseItem("small_gold_pack", "GM", "IAP", "Main", count, fail);
  WaitUntil([&] { return !manager.Busy(); });
  // The pack cannot be bought with this currency, which gives the single failure and the single
  // logged error.
  manager.PurchaseItem("small_gold_pack", "TK", "IAP", "Main", count, fail);
  WaitUntil([&] { return !manager.Busy(); });
  EXPECT_EQ(purchases, 2);
  EXPECT_EQ(failures, 1);
  EXPECT_EQ(TakeErrors().size(), 1u);
  LoadPlayer();
  // The gem pack adds 80 gems; the gold pack takes 20 of them and adds 450 gold.
  EXPECT_EQ(UserData().HardCurrency(), 100 + 80 - 20);
  EXPECT_EQ(UserData().SoftCurrency(), 100 + 450);
}

}  // namespace
}  // namespace tarvo
