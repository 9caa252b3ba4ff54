/*
 * Checks the rewards and the offer that a new player gets around the tutorial: two milestone
 * chests and a starter pack in the shop. The tests call the cloud functions as ana, then compare
 * the answers with her balance, her stored records and the shop's contents. Starter pack tests
 * depend on the server's clock, which they move to reach chosen points in the 72-hour turns of the
 * shop's offers. One test writes a player record directly into the storage, to set up a state that
 * the calls would not give.
 */
#include "core/progression/backend_keys.h"
#include "core/progression/reward.h"
#include "core/progression/shop.h"
#include "server/accounts/player.h"
#include "server/server_test.h"
#include "server/shop/shelves.h"

namespace tarvo {
namespace {

using namespace tarvocore;
using namespace std::chrono_literals;

class TutorialRewards : public ServerTest {
 protected:
  TutorialChestData Open(std::string_view function) { return FromJson<TutorialChestData>(ana.Run(function)); }
  StoresData Shop() { return FromJson<StoresData>(ana.Run("getShopContents")); }
};

// Sums over the whole list, since gold may come in more than one reward; a list without gold gives
// 0.
int GoldIn(const std::vector<Reward>& rewards) {
  int gold = 0;
  for (const Reward& reward : rewards) {
    if (reward.RewardId == SoftCurrencyPlayFabKey) gold += reward.Amount;
  }
  return gold;
}

TEST_F(TutorialRewards, EachMilestoneChestPaysOnceAndThenShowsTheSameRewards) {
  for (const std::string_view function : {"getTutorialSkillUpgradeGacha", "getTutorialCompleteGacha"}) {
    SCOPED_TRACE(function);
    // Read anew for each chest, so that the second is not measured against the gold of the first.
    const int gold = ana.Balance(SoftCurrencyPlayFabKey);
    const TutorialChestData first = Open(function);
    ASSERT_FALSE(first.Rewards.empty());
    EXPECT_FALSE(first.AlreadyClaimed);
    // Without this, a chest that held no gold would pass the balance checks while paying nothing.
    EXPECT_GT(GoldIn(first.Rewards), 0);
    EXPECT_EQ(ana.Balance(SoftCurrencyPlayFabKey), gold + GoldIn(first.Rewards));

    const TutorialChestData again = Open(function);
    EXPECT_TRUE(again.AlreadyClaimed);
    EXPECT_EQ(ToJson(again.Rewards), ToJson(first.Rewards));
    EXPECT_EQ(ana.Balance(SoftCurrencyPlayFabKey), gold + GoldIn(first.Rewards));
  }
}

TEST_F(TutorialRewards, TheSkillChestGivesFragmentsOfAnOwnedSkill) {
  const TutorialChestData chest = Open("getTutorialSkillUpgradeGacha");
  // Takes the first reward that is not gold as the skill's fragments.
  const auto fragments = std::ranges::find_if(
      chest.Rewards, [](const Reward& reward) { return reward.RewardId != SoftCurrencyPlayFabKey; });
  ASSERT_NE(fragments, chest.Rewards.end());
  // Skills are stored by character, then by skill. The stored count must equal the reward, so this
  // skill must have had no fragments before.
  const Json skill = ana.Stored(
      "UserSkills")[Reward::GetCharacterIdFromSkillReward(fragments->RewardId)][fragments->RewardId];
  EXPECT_EQ(skill["SkillFragments"].AsInt(), fragments->Amount) << skill.Dump();
}

TEST_F(TutorialRewards, TheStarterPackIsOnTheShelfFromItsOneActivationUntilBoughtOrOver) {
  // The pack is told from a turn's offer by its start, so it begins an hour into a turn, wherever the test's
  // day falls among the turns.
  constexpr auto OFFER_TURN = 72h;
  // The remainder is the time already spent in the current turn. Ten hours into one, the clock
  // moves 72 - 10 + 1 = 63 hours, which is one hour into the next.
  server.AdvanceClock(OFFER_TURN - TimeSpan(server.Now().Ticks()) % OFFER_TURN + 1h);
  EXPECT_TRUE(ana.Run("activateStarterPack")["Activated"].AsBool());
  const DateTime start = server.Now();
  // That makes 51 hours into the same turn, whose own offer began an hour before the pack. The
  // one-minute tolerance below therefore tells the two apart.
  server.AdvanceClock(50h);
  EXPECT_FALSE(ana.Run("activateStarterPack")["Activated"].AsBool()) << "a second call moves nothing";

  const CatalogItemPtr offer = Shop().SpecialOffer;
  ASSERT_TRUE(offer);
  EXPECT_EQ(offer->ItemID, "offer_apprentice");
  EXPECT_LT(std::chrono::abs(offer->StartTime - start), 1min) << "its own start, not the rotation's";
  EXPECT_EQ(offer->EndTime - offer->StartTime, OFFER_TURN);

  const Json bought = ana.Run(
      "makePurchase", Json::Object({{"ItemID", offer->ItemID}, {"ProductQuantity", 1}, {"ColorID", 0}}));
  ASSERT_FALSE(bought.Contains("error")) << bought.Dump();
  const CatalogItemPtr next = Shop().SpecialOffer;
  EXPECT_TRUE(!next || std::chrono::abs(next->StartTime - start) > 1min)
      << "once bought, the offers go round as before";

  // Bea never buys, so her pack can end only by time. Her start is read after the activation, so
  // 72 hours later the pack's time is up.
  ApiClient bea = NewPlayer("Bea");
  bea.Run("activateStarterPack");
  const DateTime beaStart = server.Now();
  server.AdvanceClock(72h);
  // Shop() asks for ana's shop, so Bea's is fetched through her own client.
  const auto later = FromJson<StoresData>(bea.Run("getShopContents")).SpecialOffer;
  ASSERT_TRUE(later);
  EXPECT_GT(std::chrono::abs(later->StartTime - beaStart), 1min) << "unbought, it lasts as long as any offer";
}

// A record written before the starter pack's purchase was kept apart from the turns' told it by the pack's
// start in place of the turn bought. The pack stays bought, and the turns' offers go on after it.
TEST_F(TutorialRewards, AStarterPackBoughtInTheEarlierRecordStaysBought) {
  ana.Run("activateStarterPack");
  Backend backend = OpenBackend();
  backend.Storage.Write([&](Sql& sql) {
    Player player(sql, ana.Id, backend.Now());
    // The stored text goes into the JSON below as it is, without quotes, so it has to be a valid
    // JSON value by itself. A missing activation throws here.
    const std::string activated = player.Text(DataScope::Internal, STARTER_PACK_ACTIVATED_KEY).value();
    player.SetText(DataScope::Internal, "Shop", R"({"OfferBought": )" + activated + "}");
  });
  // The pack's 72 hours are still running, so only the purchase can keep it off the shelf.
  EXPECT_FALSE(Shop().SpecialOffer);
  server.AdvanceClock(72h);
  const CatalogItemPtr next = Shop().SpecialOffer;
  ASSERT_TRUE(next);
  EXPECT_LE(next->StartTime, server.Now()) << "a turn's own offer";
  EXPECT_GT(next->EndTime, server.Now());
}

}  // namespace
}  // namespace tarvo
