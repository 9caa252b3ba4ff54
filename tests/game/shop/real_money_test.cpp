/*
 * Drives the store's real-money path from purchase through payment sheet to delivery, with no shop
 * screen present. Buy leaves a completed purchase waiting on the device, IsPending asks whether
 * one waits, and Collect has the store deliver it. The fixture's subscriptions record deliveries,
 * errors and deferrals in members that the tests read afterwards. Stored settings script the
 * platform store's next answer, so they are written before the purchase starts. ServerGems reads
 * the balance from the backend, to compare with what the client held.
 */
#include "engine/os/stored_settings.h"
#include "game/shell/screens/ui_manager.h"
#include "game/shop/store.h"
#include "game/tutorial/tutorial_manager.h"
#include "services/store/platform_store.h"
#include "support/backend_test.h"
#include "support/screen_test.h"

namespace tarvo {
namespace {

using Error = PurchaseManager::PurchaseError;
using RewardLists = std::vector<std::vector<tarvocore::Reward>>;

constexpr const char* PACK = "gems_small";
constexpr int PACK_GEMS = 80;

/// The store with its platform store, and no shop screen: what completes waits on the device.
class RealMoneyTest : public BackendTest {
 protected:
  // Delegates to the constructor below, so that a derived fixture can choose its server there
  // without running StartStore and its wait for a price.
  RealMoneyTest() : RealMoneyTest(true) { StartStore(); }
  /// A game's own server sells for real money; a public one does not.
  explicit RealMoneyTest(bool ownServer) : BackendTest({.Content = true}, {.Private = ownServer}) {}

  void StartStore() {
    StartStoreScreenless();
    // A price of "0" counts as no answer yet from the platform store, so tests that start here can
    // compare real prices at once.
    WaitUntil([this] { return store->GetRealMoneyPrice(Pack()) != "0"; }, "the platform store");
  }

  void StartStoreScreenless() {
    LogIn();
    LoadPlayer();
    ScreenTest::StartScreenSystem();
    Node& managers = Node::Create("ShopManagers");
    managers.Add<TutorialManager>();
    store = &managers.Add<Store>();
    // The subscriptions come before Initialize, so nothing that the store raises while it loads is
    // missed.
    store->OnRealMoneyPurchaseSucessful.Subscribe(
        [this](const RewardLists& lists) { delivered.push_back(lists); });
    store->OnRealMoneyPurchaseFailed.Subscribe([this](const Error& error) { errors.push_back(error); });
    store->OnRealMoneyPurchaseDeferred.Subscribe([this] { ++deferrals; });
    store->Initialize({}, [] { ADD_FAILURE() << "The store did not load"; });
    WaitForBackend();
  }

  const Store::CatalogItem& Pack() const {
    return *FindCatalogItem(*store->GetCatalog(Store::CatalogIndex::Gems), PACK);
  }

  void Buy(std::string_view outcome = "complete") {
    StoredSettings::SetString(PlatformStore::NEXT_OUTCOME_KEY, outcome);
    store->RealMoneyPurchaseItem(Pack(), tarvocore::REAL_MONEY_CURRENCY);
    // Busy must already hold when the call returns. If it were set later, both waits below could
    // end before the purchase had begun.
    EXPECT_TRUE(store->Busy());
    // The platform store asks the player first, unless it refuses at once.
    WaitUntil(
        [this] { return UIManager::instance()->IsShowing(ScreenNames::PaymentSheet) || !store->Busy(); },
        "the payment sheet");
    if (UIManager::instance()->IsShowing(ScreenNames::PaymentSheet)) {
      RunSeconds(0.3);
      Tap("payment_sheet/BuyButton");
    }
    WaitUntil([this] { return !store->Busy(); }, "the purchase's end");
  }

  bool IsPending() {
    return Await<bool>([this](auto done) { store->CheckPendingRealMoneyPurchases(done); });
  }

  /// What the shop does when it starts.
  void Collect() {
    // A collection with nothing in it still raises one delivery of no lists, so the wait compares
    // the count of deliveries and not of rewards.
    const std::size_t before = delivered.size();
    store->ProcessPendingRealMoneyPurchases();
    WaitUntil([&] { return delivered.size() > before || !errors.empty(); }, "the delivery");
    WaitForBackend();
  }

  /// The balance that the server holds.
  int ServerGems() {
    // A failed call answers -1, so it cannot pass for an empty balance of 0.
    return Await<int>([](auto done) {
      BackendClient::Current().Fetch<tarvocore::CurrencyAmounts>(
          "GetCombinedInfo", Json::Object({{"VirtualCurrencies", true}}), "VirtualCurrencies",
          [done](const tarvocore::CurrencyAmounts& balances) {
            done(balances.at(tarvocore::HardCurrencyPlayFabKey));
          },
          [done](const BackendError&) { done(-1); });
    });
  }

  Handle<Store> store;
  std::vector<RewardLists> delivered;
  std::vector<Error> errors;
  int deferrals = 0;
};

TEST_F(RealMoneyTest, APurchaseWaitsOnTheDeviceUntilTheShopAndSurvivesARestart) {
  EXPECT_EQ(store->GetRealMoneyPrice(Pack()), "$0.99");
  EXPECT_EQ(store->GetRealMoneyCurrency(Pack()), "USD");
  const double gems = UserData().GetCurrencyValue(tarvocore::HardCurrencyPlayFabKey);
  EXPECT_FALSE(IsPending());

  Buy();
  EXPECT_TRUE(errors.empty());
  EXPECT_TRUE(delivered.empty()) << "the shop is not open";
  EXPECT_TRUE(IsPending()) << "the home screen tells the player";

  RestartGame();
  StartStore();
  EXPECT_TRUE(IsPending()) << "the store reports it again until it is confirmed";
  Collect();
  ASSERT_EQ(delivered.size(), 1u);
  ASSERT_EQ(delivered[0].size(), 1u);
  // The indexes run from delivery to list to reward: [0][0][0] is the first reward of the first
  // list in the first delivery.
  EXPECT_EQ(delivered[0][0][0].RewardId, "GM");
  EXPECT_EQ(delivered[0][0][0].Amount, PACK_GEMS);
  EXPECT_EQ(ServerGems(), gems + PACK_GEMS);
  EXPECT_FALSE(IsPending());

  RestartGame();
  StartStore();
  EXPECT_FALSE(IsPending()) << "confirmed once the backend held it";
  EXPECT_EQ(StoredSettings::GetString(PlatformStore::LEDGER_KEY), "[]");
}

TEST_F(RealMoneyTest, EachWayOfFailingChargesNothingAndSaysWhy) {
  const double gems = UserData().GetCurrencyValue(tarvocore::HardCurrencyPlayFabKey);
  const std::pair<const char*, const char*> cases[] = {
      {"unavailable", "PURCHASEUNAVAILABLE"},
      {"pending", "PENDINGPURCHASE"},
      {"product", "INVALIDPURCHASE"},
      {"cancel", "USERCANCELLED"},
      {"declined", "PAYMENTDECLINED"},
      {"duplicate", "DUPLICATEPURCHASE"},
      {"unknown", "UNKNOWNERROR"},
  };
  // Each outcome picks a pair of text keys by suffix: "declined" must end both the message's key
  // and the header's in PAYMENTDECLINED. Clearing the errors first keeps the expected count at one
  // in each round.
  for (const auto& [outcome, name] : cases) {
    errors.clear();
    Buy(outcome);
    ASSERT_EQ(errors.size(), 1u) << outcome;
    EXPECT_EQ(errors[0].error, std::string("IDS_TARVO_D01_UI_SYSTEM_POPUP_DESC_") + name);
    EXPECT_EQ(errors[0].errorHeader, std::string("IDS_TARVO_D01_UI_SYSTEM_POPUP_HEADER_") + name);
  }
  // Seven outcomes less the cancel leave six logged errors.
  EXPECT_EQ(TakeErrors().size(), std::size(cases) - 1) << "each is logged, but the player's own cancel";
  EXPECT_FALSE(IsPending());
  EXPECT_EQ(ServerGems(), gems);
}

TEST_F(RealMoneyTest, ADeferredPurchaseArrivesOnceApproved) {
  // The calendar keeps up with real time, so the approval is put well beyond what a busy machine can take.
  constexpr double APPROVAL_SECONDS = 600;
  StoredSettings::SetFloat(PlatformStore::APPROVAL_SECONDS_KEY, APPROVAL_SECONDS);
  Buy("defer");
  // Buy returns once the store is no longer busy, so a deferral frees the store although nothing
  // is ready to collect yet.
  EXPECT_EQ(deferrals, 1);
  EXPECT_FALSE(IsPending());
  GetClock().MoveCalendar(APPROVAL_SECONDS);
  WaitUntil([this] { return IsPending(); }, "the approval");
  errors.clear();
  // The approved purchase of this product is still uncollected, so a second one is refused even
  // though its scripted outcome is "complete".
  Buy();
  ASSERT_EQ(errors.size(), 1u) << "one of a product at a time";
  EXPECT_THAT(errors[0].error, testing::EndsWith("PENDINGPURCHASE"));
  EXPECT_EQ(TakeErrors().size(), 1u);
  Collect();
  EXPECT_EQ(delivered.size(), 1u);
}

TEST_F(RealMoneyTest, AnOutageEndsEachWaitWithoutAnErrorAndChargesNothing) {
  const double gems = UserData().GetCurrencyValue(tarvocore::HardCurrencyPlayFabKey);
  server.Stop();
  // The check has to answer false even with the server gone, since Await gets its value only from
  // the store's callback.
  EXPECT_FALSE(IsPending()) << "the home screen checks again when it next starts";
  errors.clear();
  Buy();
  ASSERT_EQ(errors.size(), 1u) << "the player is told";
  EXPECT_TRUE(TakeErrors().empty()) << "a service that is out for a while is no fault of the game";

  server.Start();
  EXPECT_FALSE(IsPending());
  EXPECT_EQ(ServerGems(), gems);
}

TEST_F(RealMoneyTest, NothingToCollectStillEndsTheWait) {
  Collect();
  ASSERT_EQ(delivered.size(), 1u);
  EXPECT_TRUE(delivered[0].empty());
  EXPECT_FALSE(store->Busy());
}

class PublicServerRealMoneyTest : public RealMoneyTest {
 protected:
  // Starts without StartStore's wait, so no test here depends on the platform store giving a
  // price.
  PublicServerRealMoneyTest() : RealMoneyTest(false) { StartStoreScreenless(); }
};

TEST_F(PublicServerRealMoneyTest, ChecksFindNothingQuietlyAndAPurchaseIsRefusedOpenly) {
  for (int visit = 0; visit < 3; ++visit) {
    EXPECT_FALSE(IsPending()) << "the home screen at visit " << visit;
    Collect();
    EXPECT_FALSE(store->Busy());
  }
  EXPECT_TRUE(errors.empty()) << "nothing failed that the player asked for";
  ASSERT_EQ(delivered.size(), 3u) << "each shop visit ends its wait";
  EXPECT_TRUE(std::ranges::all_of(delivered, &RewardLists::empty));
  EXPECT_TRUE(TakeErrors().empty()) << "a server that sells nothing is no fault of the game";

  // Calls the store directly, with no scripted outcome and no payment sheet to answer: the refusal
  // has to end the purchase by itself.
  store->RealMoneyPurchaseItem(Pack(), tarvocore::REAL_MONEY_CURRENCY);
  WaitUntil([this] { return !store->Busy(); }, "the purchase's end");
  ASSERT_EQ(errors.size(), 1u) << "the player who asks to buy is told";
  EXPECT_FALSE(errors[0].error.empty());
  EXPECT_FALSE(errors[0].errorHeader.empty()) << "a refusal, not a failed call";
  EXPECT_TRUE(TakeErrors().empty());
}

}  // namespace
}  // namespace tarvo
