#include "core/progression/shop.h"
#include "core/progression/store_receipt.h"
#include "server/accounts/secrets.h"
#include "server/server_test.h"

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
  receipt.Signature = Sign(buyer.Run("getStoreKey")["Key"].AsString(), receipt.SignedText());
  return receipt;
}

class RealMoney : public ServerTest {
 protected:
  Json Redeem(ApiClient& player, const StoreReceipt& receipt) {
    return Redeem(player, ToJson(receipt).Dump());
  }
  Json Redeem(ApiClient& player, const std::string& text) {
    return player.Run("redeemStoreReceipt", Json::Object({{"Receipt", text}}));
  }
  bool IsPending(ApiClient& player) {
    return player.Run("checkRealMoneyPendingPurchases")["Result"].AsBool();
  }
  /// The rewards delivered, as id and amount.
  std::vector<std::vector<std::pair<std::string, int>>> Fetch(ApiClient& player) {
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
  const Json prepared = ana.Run("makePurchase", Json::Object({{"ItemID", PACK}, {"ProductQuantity", 1}}));
  EXPECT_EQ(FromJson<PurchasePreparation>(prepared).ProductId, PRODUCT);
  EXPECT_FALSE(IsPending(ana)) << "makePurchase alone grants nothing";
  EXPECT_EQ(ana.Balance("GM"), gems);

  const StoreReceipt receipt = ReceiptFor(ana, "T1");
  EXPECT_EQ(Redeem(ana, receipt), R"({"Redeemed": true, "AlreadyRedeemed": false})"_json);
  EXPECT_TRUE(IsPending(ana));
  EXPECT_EQ(ana.Balance("GM"), gems) << "the gems are handed over when the game fetches them";
  EXPECT_EQ(Fetch(ana), (decltype(Fetch(ana)){{{"GM", PACK_GEMS}}}));
  EXPECT_EQ(ana.Balance("GM"), gems + PACK_GEMS);
  EXPECT_FALSE(IsPending(ana));

  EXPECT_TRUE(Redeem(ana, receipt)["AlreadyRedeemed"].AsBool()) << "presented twice, granted once";
  EXPECT_FALSE(IsPending(ana));
  EXPECT_TRUE(Fetch(ana).empty());
  EXPECT_EQ(ana.Balance("GM"), gems + PACK_GEMS);

  EXPECT_TRUE(Redeem(ana, ReceiptFor(ana, "T2"))["Redeemed"].AsBool());
  EXPECT_TRUE(Redeem(ana, ReceiptFor(ana, "T3"))["Redeemed"].AsBool());
  EXPECT_EQ(Fetch(ana).size(), 2u) << "all at once";
  EXPECT_EQ(ana.Balance("GM"), gems + 3 * PACK_GEMS);
}

TEST_F(RealMoney, AForgedReceiptOrOneOfAnotherAccountIsRefused) {
  ApiClient bea = NewPlayer("Bea");
  const int gems = ana.Balance("GM");
  StoreReceipt altered = ReceiptFor(ana, "T1");
  altered.ProductId = "tarvo.gems_large";
  StoreReceipt unsigned_ = ReceiptFor(ana, "T2");
  unsigned_.Signature = std::string(64, '0');
  StoreReceipt signedForBea = ReceiptFor(bea, "T3");
  StoreReceipt claimedByAna = signedForBea;
  claimedByAna.Account = ana.Id;
  const std::string cases[] = {
      ToJson(altered).Dump(),
      ToJson(unsigned_).Dump(),
      ToJson(signedForBea).Dump(),
      ToJson(claimedByAna).Dump(),
      ToJson(ReceiptFor(ana, "T4", "tarvo.nothing")).Dump(),
      "not a receipt",
      R"({"Store": "TarvoStore"})",
  };
  for (const std::string& text : cases) {
    EXPECT_THAT(Redeem(ana, text)["error"].AsString(), testing::EndsWith("INVALIDRECEIPT")) << text;
  }
  EXPECT_TRUE(ana.IsRefused("redeemStoreReceipt", Json::Object({{"Receipt", std::string(3000, 'x')}})));
  EXPECT_FALSE(IsPending(ana));
  EXPECT_EQ(ana.Balance("GM"), gems);
  EXPECT_TRUE(Redeem(bea, signedForBea)["Redeemed"].AsBool()) << "the right account still can";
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
  const Json answer = ana.Run("makePurchase", Json::Object({{"ItemID", PACK}, {"ProductQuantity", 1}}));
  EXPECT_TRUE(answer.Contains("error"));
  EXPECT_FALSE(answer.Contains("ProductId"));
}

}  // namespace
}  // namespace tarvo
