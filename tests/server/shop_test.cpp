/*
 * Plays a customer against a running test server: reads the shelves, buys, then compares the
 * answer, the next shelves and the stored player data. A purchase that goes through answers with
 * an array of reward lists and one turned down answers with an object holding "error", so the
 * tests tell them apart by IsArray and Contains. Expected prices and amounts come largely from
 * shelves read before buying, since later reads already show its effect. Rotations and offers are
 * brought to their end by moving the server's clock, and two tests place a second process on the
 * same database beyond that end.
 */
#include "core/progression/shop.h"

#include "server/server_test.h"
#include "support/title_data.h"

namespace tarvo {
namespace {

using namespace tarvocore;
using namespace std::chrono_literals;
using testing::EndsWith;
using RewardLists = std::vector<std::vector<Reward>>;

class Shop : public ServerTest {
 protected:
  StoresData Contents() { return FromJson<StoresData>(ana.Run("getShopContents")); }

  // Calls that repeat a non-empty requestId count as one purchase: the second gets the first one's
  // answer and is not charged again. Nothing is checked here, so a refusal comes from the server.
  Json Buy(const std::string& itemId, int quantity = 1, int colorId = 0, std::string requestId = "") {
    return ana.Run("makePurchase",
                   Json::Object({{"ItemID", itemId}, {"ProductQuantity", quantity}, {"ColorID", colorId}}),
                   std::move(requestId));
  }

  // UserSkills is nested by character and then by skill, so the outer key has to be derived from
  // the skill's own id.
  Json StoredSkill(const std::string& id) {
    return ana.Stored("UserSkills")[Reward::GetCharacterIdFromSkillReward(id)][id];
  }

  // Gathers both balances and both stored records in one value, so that a single comparison shows
  // whether a purchase touched any of them.
  Json Belongings() {
    return Json::Array(
        {ana.Balance("GD"), ana.Balance("GM"), ana.Stored("UserCharacters"), ana.Stored("UserSkills")});
  }

  /// Sets the server's clock 5 s before `end` and that of `ahead`, a second process on its database, 5 s
  /// after it, and logs the player of `deviceId` in at both.
  std::pair<ApiClient, ApiClient> Across(DateTime end, TestServer& ahead, const std::string& deviceId) {
    // AdvanceClock takes a distance, not a time, so each process measures from its own Now. That
    // lets a test call this again with clocks that have already been moved.
    server.AdvanceClock(end - CLOCKS_ASIDE - server.Now());
    ahead.AdvanceClock(end + CLOCKS_ASIDE - ahead.Now());
    std::pair clients(ApiClient(server.Port()), ApiClient(ahead.Port()));
    clients.first.LogIn(deviceId);
    // The second client takes over the first one's ticket instead of logging in, so the ticket
    // must hold at both processes.
    clients.second.Ticket = clients.first.Ticket;
    return clients;
  }
};

// Shelves as one given client sees them. The fixture's Contents and Buy speak for ana at the first
// server only, while the tests with two processes need a client for each port.
StoresData ShelvesOf(ApiClient& player) {
  return FromJson<StoresData>(player.Run("getShopContents"));
}

Json BuyOne(ApiClient& player, const std::string& itemId) {
  return player.Run("makePurchase", Json::Object({{"ItemID", itemId}, {"ProductQuantity", 1}}));
}

TEST_F(Shop, CardsClimbTheirTiersUntilSoldOutAndOnlySkillsStartAgain) {
  Give(ana, {"GD=5000", "GM=5000"});
  const StoresData before = Contents();
  ASSERT_EQ(before.SkillStore.size(), 6u);
  // Copies, so that Remaining and the tiers stay those of the untouched shelf while the purchases
  // below go on.
  const CatalogItem skill = *before.SkillStore.front();
  const CatalogItem character = *before.CharacterStore.at(0);
  const RarityBasedPricing& tiers = *skill.AdditionalPurchaseConfig;

  const int balance = ana.Balance(skill.Currency);
  // Two cards in one purchase climb two tiers: the answer sums the first two amounts, the charge
  // sums the first two prices, and the shelf then shows the third price.
  EXPECT_EQ(Buy(skill.ItemID, 2).At(0).At(0)["Amount"], tiers.amounts[0] + tiers.amounts[1]);
  EXPECT_EQ(ana.Balance(skill.Currency), balance - tiers.prices[0] - tiers.prices[1]);
  EXPECT_EQ(Contents().SkillStore.front()->Price, tiers.prices[2]);
  // Remaining was read before two cards were bought, so Remaining - 1 asks for one more than is
  // left and is refused whole. Remaining - 2 then empties the shelf exactly, which also shows that
  // the refusal used up no stock.
  EXPECT_THAT(Buy(skill.ItemID, skill.Remaining - 1)["error"].AsString(), EndsWith("SOLD_OUT"));
  EXPECT_TRUE(Buy(skill.ItemID, skill.Remaining - 2).IsArray());
  EXPECT_TRUE(Contents().SkillStore.front()->IsSoldOut());
  EXPECT_TRUE(Buy(character.ItemID, character.Remaining).IsArray());
  EXPECT_EQ(ana.Stored("UserCharacters")[character.ItemID]["CharacterLevel"], 1);

  server.AdvanceClock(24h);
  // A day later none of the earlier skill cards may be for sale, although the player still knows
  // their ids.
  for (const CatalogItemPtr& card : before.SkillStore)
    EXPECT_TRUE(Buy(card->ItemID).Contains("error")) << "yesterday's shelves";
  ana.Run("initializePlayerCharacters");
  EXPECT_EQ(StoredSkill(skill.ItemID)["PurchaseCount"], 0);
  const StoresData after = Contents();
  // Rotations join without a gap: the new one is dated from the moment the old one expired, not
  // from the moment it was first looked at.
  EXPECT_EQ(after.SkillStoreDate, before.SkillStoreExpirationDate);
  EXPECT_GT(after.SkillStoreExpirationDate, server.Now());
  EXPECT_NE(after.CharacterStore.at(0)->ItemID, character.ItemID);
  // Unlike the skill's count, which is back at 0, the character's purchase count outlives the
  // rotation.
  EXPECT_EQ(ana.Stored("UserCharacters")[character.ItemID]["PurchaseCount"], character.Remaining);
}

// Across the end of a card rotation, two processes whose clocks lie on either side of it take a player's
// purchases in turn. The rotation that the one ahead drew stands at both, so each purchase raises the card's
// price.
TEST_F(Shop, ProcessesWhoseClocksDifferAcrossARotationsEndKeepItsRisingPrices) {
  constexpr int PURCHASES = 3;  // Within the shortest tiers.
  Give(ana, {"GD=5000", "GM=5000"});
  const DateTime end = Contents().SkillStoreExpirationDate;
  TestServer ahead({.Beside = &server});
  auto [behind, there] = Across(end, ahead, "device-of-Ana");
  // The process ahead is asked first, so that the new rotation is drawn there before the one
  // behind, whose clock has not reached it, sells anything.
  const StoresData later = ShelvesOf(there);
  ASSERT_EQ(later.SkillStoreDate, end);
  const CatalogItem card = *later.SkillStore.at(0);
  for (int bought = 0; bought < PURCHASES; ++bought) {
    SCOPED_TRACE(bought);
    // Purchases 0 and 2 go to the process behind and purchase 1 to the one ahead. The prices must
    // still run through tiers 0, 1 and 2, so each process has to see what the other sold.
    ApiClient& player = bought % 2 == 0 ? behind : there;
    const StoresData shop = ShelvesOf(player);
    EXPECT_EQ(shop.SkillStoreDate, end);
    const CatalogItemPtr offered = FindCatalogItem(shop.SkillStore, card.ItemID);
    ASSERT_TRUE(offered);
    EXPECT_EQ(offered->Price, card.AdditionalPurchaseConfig->prices.at(bought));
    EXPECT_TRUE(BuyOne(player, card.ItemID).IsArray());
  }
  const std::string characterId = Reward::GetCharacterIdFromSkillReward(card.ItemID);
  EXPECT_EQ(behind.Stored("UserSkills")[characterId][card.ItemID]["PurchaseCount"], PURCHASES);
  EXPECT_EQ(ahead.Log(), "");
}

// Across the end of an offer's turn, or of the starter pack, two processes whose clocks lie on either side of
// it take a player's purchases in turn. Each offer sells once: the one behind sells no earlier offer again
// once the later one is bought, and the starter pack's purchase leaves the turns' own record alone.
TEST_F(Shop, ProcessesWhoseClocksDifferAcrossAnOffersEndSellEachOnce) {
  TestServer ahead({.Beside = &server});
  for (const bool isStarterPack : {false, true}) {
    SCOPED_TRACE(isStarterPack ? "the starter pack's end" : "a turn's end");
    const std::string name = isStarterPack ? "Bea" : "Cai";
    ApiClient player = NewPlayer(name);
    Give(player, {"GM=1000"});
    if (isStarterPack) player.Run("activateStarterPack");
    const CatalogItemPtr first = ShelvesOf(player).SpecialOffer;
    ASSERT_TRUE(first);
    if (isStarterPack) {
      // A start within a minute of now shows that activateStarterPack opened this offer, rather
      // than a turn already under way.
      EXPECT_LT(std::chrono::abs(first->StartTime - server.Now()), 1min) << "the starter pack";
    }

    auto [behind, there] = Across(first->EndTime, ahead, "device-of-" + name);
    std::map<std::string, int> sales;
    // Six visits alternate between the processes. When the test passes, two of them buy and the
    // other four find no offer and are skipped, because another sale would add a third key or
    // raise a count to 2.
    for (int turn = 0; turn < 6; ++turn) {
      ApiClient& at = turn % 2 == 0 ? behind : there;
      const CatalogItemPtr offer = ShelvesOf(at).SpecialOffer;
      if (!offer) continue;
      const Json bought = BuyOne(at, offer->ItemID);
      EXPECT_TRUE(bought.IsArray()) << bought.Dump();
      // The start time is part of the key, so the same item offered in two turns counts as two
      // offers.
      ++sales[offer->ItemID + " from " + offer->StartTime.ToString()];
    }
    EXPECT_EQ(sales.size(), 2u) << "the first offer and the next";
    for (const auto& [offer, count] : sales)
      EXPECT_EQ(count, 1) << offer;
  }
  EXPECT_EQ(ahead.Log(), "");
}

TEST_F(Shop, ARefusedPurchaseSaysWhyAndChangesNothing) {
  ana.Run("initializePlayerCharacters");
  // Makes colour 2 an owned one for the OWNED row below. The snapshot is taken after this
  // purchase, so only the refused ones are measured against it.
  EXPECT_EQ(Buy("vekt_01_col", 1, 2).At(0).At(0)["Amount"], 2);
  const Json before = Belongings();
  const struct {
    const char* Item;
    int Quantity, Color;
    const char* Reason;
  } cases[] = {
      {"nothing", 1, 0, "PURCHASEUNAVAILABLE"},
      {"tour_master", 1, 0, "PURCHASEUNAVAILABLE"},
      {"trisk_01_sp_01", 1, 0, "PURCHASEUNAVAILABLE"},
      {"shop_common", 2, 0, "PURCHASEUNAVAILABLE"},
      {"shop_legendary", 1, 0, "CURRENCY_GEM"},
      {"gold_small", 4, 0, "CURRENCY_GEM"},
      {"gold_small", std::numeric_limits<int>::max(), 0, "SOLD_OUT"},
      {"vekt_01_col", 1, 2, "OWNED"},
      {"vekt_01_col", 1, 0, "PURCHASEUNAVAILABLE"},
      {"vekt_01_col", 1, 3, "PURCHASEUNAVAILABLE"},
      {"vekt_02_col", 1, 1, "COSTUME_LOCKED"},
      {"trisk_01_col", 1, 1, "CHARACTER_LOCKED"},
      {"trisk_02", 1, 0, "CHARACTER_LOCKED"},
  };
  // Some rows differ in one value to show which rule answers first. Four of gold_small fail for
  // lack of gems, but the largest int is SOLD_OUT, so the stock limit is answered before the
  // balance. Only the end of the error text is compared.
  for (const auto& [item, quantity, color, reason] : cases) {
    SCOPED_TRACE(fmt::format("{} x{} colour {}", item, quantity, color));
    EXPECT_THAT(Buy(item, quantity, color)["error"].AsString(), EndsWith(reason));
  }
  // A negative quantity is refused as a call and gets no shop reason, hence the separate check.
  EXPECT_TRUE(ana.IsRefused("makePurchase", R"({"ItemID": "gold_small", "ProductQuantity": -1})"_json));
  EXPECT_EQ(Belongings(), before);
}

TEST_F(Shop, ChestsOffersAndCostumesAreChargedAndGrantedOnce) {
  Give(ana, {"GM=900"});
  const StoresData shop = Contents();
  const int gold = ana.Balance("GD");
  const Json chest = Buy("shop_common", 1, 0, "one-chest");
  // The same request id must bring back the same draw, and the gold check below shows that it was
  // paid out once.
  EXPECT_EQ(Buy("shop_common", 1, 0, "one-chest"), chest);
  const std::vector<Reward> drawn = FromJson<RewardLists>(chest).at(0);
  EXPECT_EQ(ana.Balance("GD"), gold + drawn.at(0).Amount);
  const Json skill = StoredSkill(drawn.at(1).RewardId);
  EXPECT_GT(skill["SkillFragments"].AsInt(), 0);

  const CatalogItem& offer = *shop.SpecialOffer;
  EXPECT_GT(offer.EndTime, server.Now());
  EXPECT_TRUE(ana.Run("getShopContents", R"({"IsTutorial": true})"_json)["SpecialOffer"].IsNull());
  const auto lists = FromJson<RewardLists>(Buy(offer.ItemID));
  // The offer pays gold from two places: its own first amount, and the first reward in the second
  // list of the answer.
  EXPECT_EQ(ana.Balance("GD"), gold + drawn.at(0).Amount + offer.Amount[0] + lists.at(1).at(0).Amount);
  EXPECT_TRUE(Buy(offer.ItemID).Contains("error"));
  EXPECT_FALSE(Contents().SpecialOffer);

  EXPECT_TRUE(Buy("vekt_02").IsArray());
  EXPECT_THAT(Buy("vekt_02")["error"].AsString(), EndsWith("OWNED"));
  // The 1000 is the 900 given on top of the 100 gems a new player holds. Chest, offer and costume
  // were each requested twice but are subtracted once. The costume's price is read from the first
  // place in CostumeStore, so vekt_02 must stand there or cost the same.
  EXPECT_EQ(ana.Balance("GM"), 1000 - FindCatalogItem(shop.GachaStore, "shop_common")->Price - offer.Price -
                                   shop.CostumeStore.at(0)->Price);

  server.AdvanceClock(72h);
  EXPECT_NE(Contents().SpecialOffer->ItemID, offer.ItemID);
}

TEST_F(Shop, ConversionRoundsThePriceUpAndSellsPacksWhole) {
  const struct {
    const char* Id;
    int Wanted, Gained, Spent;
  } cases[] = {{"GD", 40, 40, 2}, {"GD", 41, 41, 3}, {"TK", 1, 5, 20}, {"GD", 9999, 0, 0}, {"BF", 1, 0, 0}};
  // The rows run on one account, so each measures from the balances the last one left. Gold costs
  // a gem per 20: 40 takes 2 gems, and 41 takes 3 because 2.05 is rounded up. One TK brings a
  // whole pack of 5 for 20 gems. The 9999 gold would take 500 gems, more than the 75 left by then,
  // so nothing moves.
  for (const auto& [id, wanted, gained, spent] : cases) {
    SCOPED_TRACE(fmt::format("{} {}", wanted, id));
    const int held = ana.Balance(id);
    const int gems = ana.Balance("GM");
    const Json result = ana.Run("convertCurrency", Json::Object({{"ConversionId", id}, {"Amount", wanted}}));
    EXPECT_EQ(result.Contains("error"), gained == 0);
    EXPECT_EQ(ana.Balance(id), held + gained);
    EXPECT_EQ(ana.Balance("GM"), gems - spent);
  }
  EXPECT_TRUE(ana.IsRefused("convertCurrency", R"({"ConversionId": "GD", "Amount": -20})"_json));
}

TEST_F(Shop, TheCatalogueGivesNothingAwayEvenOnAPrivateServer) {
  const Json mixed = ana.Call("StartPurchase", R"({"Items": [{"ItemId": "small_gem_pack", "Quantity": 9},
                                                   {"ItemId": "small_gold_pack", "Quantity": 1}]})"_json);
  EXPECT_EQ(mixed["PaymentOptions"].Size(), 0u) << "no currency pays for both";

  const Json order =
      ana.Call("StartPurchase", R"({"Items": [{"ItemId": "small_gem_pack", "Quantity": 1}]})"_json);
  // Names an order the server has just opened, so the two refusals that use it are not about an
  // unknown order id.
  const std::string byStore =
      Json::Object({{"OrderId", order["OrderId"]}, {"Currency", "RM"}, {"ProviderName", "Store"}}).Dump();
  const std::tuple<const char*, std::string, int> cases[] = {
      {"AddUserVirtualCurrency", R"({"VirtualCurrency": "US", "Amount": 99})", 2002},
      {"PurchaseItem", R"({"ItemId": "small_gem_pack", "VirtualCurrency": "US", "Price": 0})", 1000},
      {"PurchaseItem", R"({"ItemId": "small_gem_pack", "VirtualCurrency": "US", "Price": 99})", 1059},
      {"PayForPurchase", byStore, 2002},
      {"ConfirmPurchase", byStore, 2002},
  };
  for (const auto& [operation, body, code] : cases)
    EXPECT_EQ(ana.Post(operation, body).ErrorCode(), code) << operation << body;
  // Still the balance a new player starts with, so none of the calls above credited the gem pack.
  EXPECT_EQ(ana.Balance("GM"), 100);
}

TEST_F(Shop, EveryItemHasItsTextsInEachLanguage) {
  // The shelves show at most one special offer at a time, so the full list of offers is read from
  // the title data instead.
  const auto offers =
      FromJson<Catalog>(ReadJsonFile(server.TitleDataDirectory() / "server/Shop.json")["Offers"]);
  const StoresData shop = Contents();
  for (const char* language : {"en", "es"}) {
    const Json texts = ReadJsonFile(AssetSources() / "text" / language / "store.json");
    for (const Catalog& catalog : {shop.GoldStore, shop.GemStore, shop.GachaStore, offers}) {
      for (const CatalogItemPtr& item : catalog)
        EXPECT_TRUE(texts.Contains(item->DisplayName) && texts.Contains(item->Description)) << item->ItemID;
    }
  }
}

}  // namespace
}  // namespace tarvo
