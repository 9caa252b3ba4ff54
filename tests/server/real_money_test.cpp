/*
 * Tests purchases for real money: makePurchase names a product, a signed receipt redeemed for it
 * leaves a reward waiting, and fetching the pending purchases pays that reward into the balance.
 * ReceiptFor plays the platform store, and the RealMoney fixture wraps the redeem, pending and
 * fetch requests that the tests share. Redeemed rewards pile up until they are fetched, so the
 * long tests fetch as they go and compare totals after a last fetch. One test works on the
 * database directly, to check records written under an earlier schema.
 */
#include <thread>

#include "base/files.h"
#include "core/progression/shop.h"
#include "core/progression/store_receipt.h"
#include "server/accounts/secrets.h"
#include "server/server_test.h"
#include "server/shop/redeemed_transactions.h"
#include "server/siege.h"
#include "server/storage/migrations.h"
#include "support/test_database.h"

namespace tarvo {
namespace {

using namespace tarvocore;

constexpr const char* PACK = "gems_small";
constexpr const char* PRODUCT = "tarvo.gems_small";
constexpr int PACK_GEMS = 80;

/// What the game's platform store does with the key that the server gives it.
StoreReceipt ReceiptFor(ApiClient& buyer, const std::string& transaction,
                        const std::string& product = PRODUCT) {
  StoreReceipt receipt{.TransactionId = transaction,
                       .ProductId = product,
                       .Account = buyer.Id,
                       .PurchaseTime = "2026-01-01T00:00:00Z"};
  // Signed last, since the signature covers the fields above: a test that changes the product or
  // the account afterwards holds a receipt that no longer matches it.
  receipt.Signature = Sign(buyer.Run("getStoreKey")["Key"].AsString(), receipt.SignedText());
  return receipt;
}

class RealMoney : public ServerTest {
 protected:
  explicit RealMoney(TestServerOptions options = {}) : ServerTest(std::move(options)) {}

  Json Redeem(ApiClient& player, const StoreReceipt& receipt) {
    return Redeem(player, ToJson(receipt).Dump());
  }
  // Takes the receipt as plain text, so that a test can also present text that is no receipt at
  // all.
  Json Redeem(ApiClient& player, const std::string& text) {
    return player.Run("redeemStoreReceipt", Json::Object({{"Receipt", text}}));
  }
  bool IsPending(ApiClient& player) {
    return player.Run("checkRealMoneyPendingPurchases")["Result"].AsBool();
  }
  /// The rewards delivered, as id and amount.
  std::vector<std::vector<std::pair<std::string, int>>> Fetch(ApiClient& player) {
    // One inner list for each delivered purchase content, in the order of the answer. Fetching is
    // what pays, so a call changes the balance and a second call finds nothing left.
    std::vector<std::vector<std::pair<std::string, int>>> lists;
    for (const auto& list :
         FromJson<DeliveredPurchases>(player.Run("getRealMoneyPendingPurchases")).NewItems) {
      lists.emplace_back();
      for (const Reward& reward : list)
        lists.back().emplace_back(reward.RewardId, reward.Amount);
    }
    return lists;
  }
};

TEST_F(RealMoney, APurchaseIsGrantedOnlyForItsReceiptAndOnlyOnce) {
  const int gems = ana.Balance("GM");
  // This only prepares the purchase: the answer names the product to buy from the platform store,
  // and neither a pending reward nor a gem may come of it.
  const Json prepared = ana.Run("makePurchase", Json::Object({{"ItemID", PACK}, {"ProductQuantity", 1}}));
  EXPECT_EQ(FromJson<PurchasePreparation>(prepared).ProductId, PRODUCT);
  EXPECT_FALSE(IsPending(ana)) << "makePurchase alone grants nothing";
  EXPECT_EQ(ana.Balance("GM"), gems);

  // The same receipt object is used for the second attempt below, so both carry one transaction
  // id.
  const StoreReceipt receipt = ReceiptFor(ana, "T1");
  EXPECT_EQ(Redeem(ana, receipt), R"({"Redeemed": true, "AlreadyRedeemed": false})"_json);
  EXPECT_TRUE(IsPending(ana));
  EXPECT_EQ(ana.Balance("GM"), gems) << "the gems are handed over when the game fetches them";
  EXPECT_EQ(Fetch(ana), (decltype(Fetch(ana)){{{"GM", PACK_GEMS}}}));
  EXPECT_EQ(ana.Balance("GM"), gems + PACK_GEMS);
  EXPECT_FALSE(IsPending(ana));

  // By now the reward has been fetched and is no longer waiting, so the refusal to grant again has
  // to come from a record of the transaction and not from the list of pending purchases.
  EXPECT_TRUE(Redeem(ana, receipt)["AlreadyRedeemed"].AsBool()) << "presented twice, granted once";
  EXPECT_FALSE(IsPending(ana));
  EXPECT_TRUE(Fetch(ana).empty());
  EXPECT_EQ(ana.Balance("GM"), gems + PACK_GEMS);

  EXPECT_TRUE(Redeem(ana, ReceiptFor(ana, "T2"))["Redeemed"].AsBool());
  EXPECT_TRUE(Redeem(ana, ReceiptFor(ana, "T3"))["Redeemed"].AsBool());
  EXPECT_EQ(Fetch(ana).size(), 2u) << "all at once";
  // T1, T2 and T3 have each paid once: 3 * 80 = 240 gems above the start.
  EXPECT_EQ(ana.Balance("GM"), gems + 3 * PACK_GEMS);
}

TEST_F(RealMoney, AForgedReceiptOrOneOfAnotherAccountIsRefused) {
  ApiClient bea = NewPlayer("Bea");
  const int gems = ana.Balance("GM");
  // Changed after signing, so the signature still belongs to the small pack.
  StoreReceipt altered = ReceiptFor(ana, "T1");
  altered.ProductId = "tarvo.gems_large";
  StoreReceipt unsigned_ = ReceiptFor(ana, "T2");
  unsigned_.Signature = std::string(64, '0');
  // Signed with Bea's key and naming her account. Ana presents it once as it is, and once with her
  // own id written over Bea's.
  StoreReceipt signedForBea = ReceiptFor(bea, "T3");
  StoreReceipt claimedByAna = signedForBea;
  claimedByAna.Account = ana.Id;
  // The first four fail by signature or account. The next is signed correctly but names an unknown
  // product, and the five after it are signed correctly with an unfit transaction id: 65
  // characters long, or holding a control character. The id with a zero byte is built with its
  // length of 3, because a plain literal would end at that byte and become the ordinary id T6. The
  // last two are not receipts at all.
  const std::string cases[] = {
      ToJson(altered).Dump(),
      ToJson(unsigned_).Dump(),
      ToJson(signedForBea).Dump(),
      ToJson(claimedByAna).Dump(),
      ToJson(ReceiptFor(ana, "T4", "tarvo.nothing")).Dump(),
      ToJson(ReceiptFor(ana, std::string(65, '5'))).Dump(),
      ToJson(ReceiptFor(ana, std::string("T6\0", 3))).Dump(),
      ToJson(ReceiptFor(ana, "T7\x7f")).Dump(),
      ToJson(ReceiptFor(ana, "T8\u0085")).Dump(),
      ToJson(ReceiptFor(ana, "T9\u009b")).Dump(),
      "not a receipt",
      R"({"Store": "TarvoStore"})",
  };
  for (const std::string& text : cases) {
    EXPECT_THAT(Redeem(ana, text)["error"].AsString(), testing::EndsWith("INVALIDRECEIPT")) << text;
  }
  // Text of this length is refused as a request, unlike the cases above, which get an answer that
  // carries an error.
  EXPECT_TRUE(ana.IsRefused("redeemStoreReceipt", Json::Object({{"Receipt", std::string(3000, 'x')}})));
  EXPECT_FALSE(IsPending(ana));
  EXPECT_EQ(ana.Balance("GM"), gems);
  // Ana's failed attempt with this receipt must not have used up its transaction.
  EXPECT_TRUE(Redeem(bea, signedForBea)["Redeemed"].AsBool()) << "the right account still can";
  EXPECT_TRUE(Redeem(ana, ReceiptFor(ana, "T-\u00f1\u20ac"))["Redeemed"].AsBool()) << "letters of any script";
}

/// Without the bound on a player's requests, which a player who buys this much reaches.
class ManyReceipts : public RealMoney {
 protected:
  ManyReceipts() : RealMoney({.Arguments = {"--player-request-burst", "0"}}) {}
};

TEST_F(ManyReceipts, AReceiptGrantsNothingAgainHoweverManyCameAfterIt) {
  constexpr int NEWER = 505;
  constexpr int MOST_WAITING = 20;
  const std::string key = ana.Run("getStoreKey")["Key"].AsString();
  // Signs with the key fetched once above, where ReceiptFor would ask the server for it again on
  // each of the 506 receipts.
  const auto receipt = [&](int number) {
    StoreReceipt made{.TransactionId = fmt::format("T{}", number),
                      .ProductId = PRODUCT,
                      .Account = ana.Id,
                      .PurchaseTime = "2026-01-01T00:00:00Z"};
    made.Signature = Sign(key, made.SignedText());
    return made;
  };
  const int gems = ana.Balance("GM");
  EXPECT_FALSE(Redeem(ana, receipt(0))["AlreadyRedeemed"].AsBool());
  for (int number = 1; number <= NEWER; ++number) {
    // Receipts 0 to 19 are waiting here, which is 20. The refused receipt 20 must not be recorded
    // as redeemed, since the same one has to succeed below once the fetch has made room.
    if (number == MOST_WAITING) {
      EXPECT_TRUE(
          ana.IsRefused("redeemStoreReceipt", Json::Object({{"Receipt", ToJson(receipt(number)).Dump()}})))
          << "while too many purchases wait to be fetched";
    }
    // Runs before the redeem, so at most 20 purchases wait at any time: 20 to 39 are fetched when
    // number reaches 40.
    if (number % MOST_WAITING == 0) Fetch(ana);
    ASSERT_EQ(Redeem(ana, receipt(number)), R"({"Redeemed": true, "AlreadyRedeemed": false})"_json) << number;
  }
  // Receipts 500 to 505 came after the last fetch in the loop.
  Fetch(ana);
  EXPECT_EQ(ana.Balance("GM"), gems + (NEWER + 1) * PACK_GEMS);

  // The oldest and the newest are tried, so a record that keeps just the latest transactions would
  // fail on receipt 0.
  EXPECT_TRUE(Redeem(ana, receipt(0))["AlreadyRedeemed"].AsBool());
  EXPECT_TRUE(Redeem(ana, receipt(NEWER))["AlreadyRedeemed"].AsBool());
  EXPECT_TRUE(Fetch(ana).empty());
  EXPECT_EQ(ana.Balance("GM"), gems + (NEWER + 1) * PACK_GEMS);

  ApiClient bea = NewPlayer("Bea");
  // Ana has already redeemed a T0, so transaction ids are told apart by account.
  EXPECT_FALSE(Redeem(bea, ReceiptFor(bea, "T0"))["AlreadyRedeemed"].AsBool()) << "another account's own";
  EXPECT_EQ(Fetch(bea).size(), 1u);
}

// One receipt presented to two processes on one database at once, under two request ids, each time.
TEST_F(RealMoney, AReceiptPresentedToTwoProcessesAtOncePaysOnce) {
  constexpr int RECEIPTS = 12;
  TestServer second({.Beside = &server});
  ApiClient there(second.Port());
  // The second client acts as the same player with the same ticket, through the other process.
  there.Id = ana.Id;
  there.Ticket = ana.Ticket;
  const int gems = ana.Balance("GM");
  int redeemed = 0;
  for (int number = 0; number < RECEIPTS; ++number) {
    const Json parameter =
        Json::Object({{"Receipt", ToJson(ReceiptFor(ana, fmt::format("T{}", number))).Dump()}});
    std::array<Json, 2> answers;
    {
      // Both threads are joined at the end of this block, before the answers are read, and each
      // writes to an element of its own.
      std::jthread here([&] { answers[0] = ana.Run("redeemStoreReceipt", parameter); });
      std::jthread away([&] { answers[1] = there.Run("redeemStoreReceipt", parameter); });
    }
    for (const Json& answer : answers) {
      // The loser of the race must also hear that the receipt is redeemed, and not get an error.
      // Exactly one of the two may say that it was new, which adds 1 to the count.
      ASSERT_TRUE(answer["Redeemed"].AsBool()) << answer.Dump();
      redeemed += !answer["AlreadyRedeemed"].AsBool();
    }
    // Keeps the waiting purchases below the server's limit: T0 to T9 are fetched here, and T10 and
    // T11 through the second process after the loop.
    if (number % 10 == 9) Fetch(ana);
  }
  Fetch(there);
  EXPECT_EQ(redeemed, RECEIPTS);
  EXPECT_EQ(ana.Balance("GM"), gems + RECEIPTS * PACK_GEMS);
  EXPECT_EQ(second.Log(), "");
}

TEST(RedeemedTransactions, ThoseThatAnOlderServerKeptInThePurchasesRecordStayRedeemed) {
  constexpr int BEFORE_ALL_WERE_KEPT = 6;  // The last migration that kept them in the record.
  const TemporaryDirectory folder;
  const TestDatabase place(folder.Path() / "test.db");
  const std::string pending = R"([[{"Item": {"RewardId": "GM", "Amount": 80}}]])";
  {
    // This connection lives in a block of its own, so it is closed before Database opens the same
    // place.
    Sql sql(place.Location());
    sql.Begin(SqlTransaction::Exclusive);
    MigrateUpTo(sql, BEFORE_ALL_WERE_KEPT);
    for (const char* id : {"A1", "A2"})
      sql.Run("INSERT INTO accounts (id, created, last_login) VALUES (?, 0, 0)", {id});
    const auto store = [&](const char* id, const std::string& record) {
      sql.Run(
          "INSERT INTO player_data (account_id, scope, name, is_public, updated, value) "
          "VALUES (?, 2, 'StorePurchases', 0, 0, ?)",
          {id, record});
    };
    store("A1", R"({"Redeemed": ["T1", "T2"], "Pending": )" + pending + "}");
    // Text that does not parse must neither stop the later migrations nor be changed by them.
    store("A2", "not a record");
    sql.Run("COMMIT");
  }

  Database database(place.Location());
  database.Write([&](Sql& sql) {
    // Nothing here has recorded T1 and T2 before, so the false can only come from what the old
    // record held. The same T1 is new for A2, whose record named no transactions.
    for (const char* transaction : {"T1", "T2"})
      EXPECT_FALSE(RecordRedeemedTransaction(sql, "A1", transaction)) << transaction;
    EXPECT_TRUE(RecordRedeemedTransaction(sql, "A1", "T3"));
    EXPECT_TRUE(RecordRedeemedTransaction(sql, "A2", "T1"));
    const auto recordOf = [&](const char* id) {
      return sql.Row("SELECT value FROM player_data WHERE account_id = ?", {id})->Text(0);
    };
    // Compared as parsed JSON, since the record may be written anew without its Redeemed list,
    // while the unreadable one must stay the same text.
    EXPECT_EQ(Json::Parse(recordOf("A1")), Json::Parse(R"({"Pending": )" + pending + "}"))
        << "the rest of the record as it was";
    EXPECT_EQ(recordOf("A2"), "not a record");
  });
}

/// Buys gold with gems and redeems receipts for gems, each request sent until it has been answered twice.
/// Each receipt is then presented again, under a new request id, and must grant nothing. Returns the gold
/// packs bought and the receipts redeemed.
std::pair<int, int> Shop(Siege& siege, ApiClient client, const std::string& key, int buyerNumber) {
  int life = -1;
  int packs = 0;
  int receipts = 0;
  for (int sent = 0;; ++sent) {
    // Buyers share one account, so the buyer number keeps their request ids apart, and with them
    // the transaction ids made from these: buyer 0 redeems buyer-0-1, then buyer-0-3.
    const std::string requestId = fmt::format("buyer-{}-{}", buyerNumber, sent);
    const auto send = [&](std::string_view function, const Json& parameter, const std::string& id) {
      const Json answer = siege.Send(client, life, function, parameter, id);
      // A repeat under the same id must bring back the first answer and not act again. Only one of
      // the two is counted by the caller, so a request carried out twice shows up in the final
      // balances.
      EXPECT_EQ(siege.Send(client, life, function, parameter, id), answer) << function << " answered twice";
      return answer;
    };
    if (sent % 2 == 0) {
      const Json answer =
          send("makePurchase", Json::Object({{"ItemID", "gold_small"}, {"ProductQuantity", 1}}), requestId);
      // Adds 1 when the answer is an array, which a purchase that went through gives, and 0
      // otherwise.
      packs += answer.IsArray();
    } else {
      StoreReceipt receipt{.TransactionId = requestId,
                           .ProductId = PRODUCT,
                           .Account = client.Id,
                           .PurchaseTime = "2026-01-01T00:00:00Z"};
      receipt.Signature = Sign(key, receipt.SignedText());
      const Json parameter = Json::Object({{"Receipt", ToJson(receipt).Dump()}});
      const Json answer = send("redeemStoreReceipt", parameter, requestId);
      if (answer.Contains("Redeemed") && !answer["AlreadyRedeemed"].AsBool()) ++receipts;
      // The new id makes this a fresh request, so the stored answer cannot serve it and the
      // transaction itself has to be recognised.
      EXPECT_TRUE(send("redeemStoreReceipt", parameter, requestId + "-again")["AlreadyRedeemed"].AsBool());
      send("getRealMoneyPendingPurchases", Json::Object(), requestId + "-fetch");
    }
    if (siege.Answered()) return {packs, receipts};
  }
}

TEST_F(RealMoney, KillsDuringConcurrentPurchasesLoseNoAnsweredOneAndGrantNoneTwice) {
  constexpr int KILLS = 20;
  constexpr int BUYERS = 3;
  constexpr int PACK_PRICE = 20;
  constexpr int PACK_GOLD = 450;
  // Enough gems for 50,000 packs at 20 each, so that purchases do not fail for want of them.
  Give(ana, {"GM=1000000"});
  const int gems = ana.Balance("GM");
  const int gold = ana.Balance("GD");
  const std::string key = ana.Run("getStoreKey")["Key"].AsString();

  Siege siege{.Port = server.Port()};
  std::atomic<int> packs = 0;
  std::atomic<int> receipts = 0;
  std::vector<std::jthread> buyers;
  for (int buyer = 0; buyer < BUYERS; ++buyer) {
    buyers.emplace_back([&, buyer] {
      ApiClient client(0);
      client.Ticket = ana.Ticket;
      client.Id = ana.Id;
      const auto [bought, redeemed] = Shop(siege, std::move(client), key, buyer);
      packs += bought;
      receipts += redeemed;
    });
  }
  SeededRandom random(18);
  siege.Besiege(server, random, KILLS);
  // Destroying the threads joins them, so both totals are final before they are compared.
  buyers.clear();

  // The port is read again after the kills, before ana sends anything.
  ana.Port = server.Port();
  // Pays out receipts that were redeemed but not yet fetched, without which the gems would fall
  // short.
  ana.Run("getRealMoneyPendingPurchases");
  EXPECT_GT(packs, 0);
  EXPECT_GT(receipts, 0);
  // Equality catches both errors: a lost purchase leaves the balance off one way, a double grant
  // the other. With 10 packs and 4 receipts, gems change by -200 + 320 = 120 and gold rises by
  // 4500.
  EXPECT_EQ(ana.Balance("GM"), gems - PACK_PRICE * packs + PACK_GEMS * receipts);
  EXPECT_EQ(ana.Balance("GD"), gold + PACK_GOLD * packs);
  std::cout << "after " << KILLS << " kills: " << packs << " packs bought, " << receipts
            << " receipts redeemed\n";
}

/// A shop whose one offer is sold for real money.
class RealMoneyOffer : public RealMoney {
 protected:
  // The content lists are read side by side: 1000 of GD as gold, then 1 of shop_rare as a chest.
  RealMoneyOffer()
      : RealMoney({.TitleData = {{"server/Shop",
                                  R"({"StarterPack": "", "Offers": [{"ItemID": "offer_lantern", "Price": 2.99,
          "Currency": "RM", "PurchaseID": "tarvo.offer_lantern", "IconOrPrefabName": "gacha_small",
          "ContentIDs": ["GD", "shop_rare"], "Amount": [1000, 1], "OfferContentTypes": ["GD", "Gacha"],
          "DisplayName": "IDS_TARVO_D01_UI_STORE_ITEM_OFFER_APPRENTICE",
          "Description": "IDS_TARVO_D01_UI_STORE_ITEM_OFFER_APPRENTICE_DESC"}]})"}}}) {}
};

TEST_F(RealMoneyOffer, IsBoughtOnceInItsTurnAndDeliversAListForEachContent) {
  const StoresData shop = FromJson<StoresData>(ana.Run("getShopContents"));
  ASSERT_TRUE(shop.SpecialOffer);
  EXPECT_NE(std::ranges::find(shop.IAPIDs, "tarvo.offer_lantern"), shop.IAPIDs.end()) << "the store sells it";
  const Json prepared =
      ana.Run("makePurchase", Json::Object({{"ItemID", "offer_lantern"}, {"ProductQuantity", 1}}));
  EXPECT_EQ(prepared["ProductId"], "tarvo.offer_lantern");
  const int gold = ana.Balance("GD");
  EXPECT_TRUE(Redeem(ana, ReceiptFor(ana, "T1", "tarvo.offer_lantern"))["Redeemed"].AsBool());
  const auto lists = Fetch(ana);
  ASSERT_EQ(lists.size(), 2u) << "the gold, and the chest's contents";
  EXPECT_EQ(lists[0], (std::vector<std::pair<std::string, int>>{{"GD", 1000}}));
  EXPECT_FALSE(lists[1].empty());
  // At least, not exactly, because the chest may hold gold as well.
  EXPECT_GE(ana.Balance("GD"), gold + 1000);
  EXPECT_FALSE(FromJson<StoresData>(ana.Run("getShopContents")).SpecialOffer) << "sold once in its turn";
}

class StorelessServer : public ServerTest {
 protected:
  StorelessServer() : ServerTest({.Private = false}) {}
};

TEST_F(StorelessServer, APublicOneSellsNothingForRealMoney) {
  for (const char* function :
       {"getStoreKey", "checkRealMoneyPendingPurchases", "getRealMoneyPendingPurchases"})
    EXPECT_TRUE(ana.IsRefused(function)) << function;
  EXPECT_TRUE(ana.IsRefused("redeemStoreReceipt", Json::Object({{"Receipt", "{}"}})));
  // As the game asks, and with a quantity as for an item sold for gold.
  for (const Json& parameter :
       {Json::Object({{"ItemID", PACK}}), Json::Object({{"ItemID", PACK}, {"ProductQuantity", 1}})}) {
    // Unlike the functions above, makePurchase is answered, with an error inside. Without a
    // ProductId the game has nothing to ask the platform store for.
    const Json answer = ana.Run("makePurchase", parameter);
    EXPECT_TRUE(answer.Contains("error")) << parameter.Dump();
    EXPECT_FALSE(answer.Contains("ProductId"));
  }
}

}  // namespace
}  // namespace tarvo
