/*
 * Checks the prize wheel from a won match to the paid reward. The tests add won spins straight to
 * the player's stored data, then get the wheel, spin it and refresh it through the cloud functions
 * as ana. A spin does not say which wheel it is for: it applies to the one that was last got, so
 * the order of these calls matters. Payments are checked against the balance as well as the
 * answer, because an answer can list rewards that are not paid again.
 */
#include "core/progression/backend_keys.h"
#include "core/progression/fortune_wheel_records.h"
#include "server/accounts/player.h"
#include "server/battle/ranked_result.h"
#include "server/server_test.h"

namespace tarvo {
namespace {

using namespace tarvocore;

/// Ana's prize wheel, as the game sees it through the cloud functions.
class Wheel : public ServerTest {
 protected:
  /// As the battle server stores a won ranked match.
  void WinMatches(int count) {
    Backend backend = OpenBackend();
    backend.Storage.Write([&](Sql& sql) {
      Player player(sql, ana.Id, clock.UtcNow());
      // Adds to the stored count instead of replacing it, so spins that are won but not yet used
      // remain. Reading and saving happen in the same write.
      player.Save(DataScope::Internal, EARNED_WHEEL_SPINS_KEY,
                  player.Load<int>(DataScope::Internal, EARNED_WHEEL_SPINS_KEY) + count);
    });
  }

  // With no parameter this gets the player's own wheel; a TutorialId selects a tutorial wheel
  // instead.
  FortuneWheelContext Get(const Json& parameter = {}) {
    return FromJson<FortuneWheelContext>(ana.Run("fortuneWheelGet", parameter));
  }

  // Adds up the gems alone, as other rewards do not change the balance that the tests compare.
  static int GemsIn(const std::vector<Reward>& rewards) {
    int gems = 0;
    for (const Reward& reward : rewards) {
      if (reward.RewardId == HardCurrencyPlayFabKey) gems += reward.Amount;
    }
    return gems;
  }
};

TEST_F(Wheel, EachWonMatchPaysOneSpinInTheOrderThatTheServerDrew) {
  const FortuneWheelContext wheel = Get();
  ASSERT_EQ(wheel.Boxes.size(), 6u);
  // Sorted in a copy, because the drawn order is needed below. Holding each of 0 to 5 once means
  // that six spins pay six different boxes.
  std::vector<int> order = wheel.SpinDice;
  std::ranges::sort(order);
  EXPECT_EQ(order, (std::vector<int>{0, 1, 2, 3, 4, 5}));
  EXPECT_EQ(wheel.SpinConsumed, 0);
  EXPECT_EQ(wheel.GachaDefinitions.size(), 4u);
  EXPECT_TRUE(ana.IsRefused("fortuneWheelConsumeSpin"));
  EXPECT_EQ(ana.Run("fortuneWheelIsOpen")["SpinsWon"], 0) << "the lobby shows that none is won";

  WinMatches(2);
  EXPECT_EQ(ana.Run("fortuneWheelIsOpen")["SpinsWon"], 2);
  for (int spin = 0; spin < 2; ++spin) {
    const int gems = ana.Balance(HardCurrencyPlayFabKey);
    const auto rewards = FromJson<std::vector<Reward>>(ana.Run("fortuneWheelConsumeSpin"));
    // SpinDice gives the box for each spin in turn: if it began 3, 0, the first spin would pay box
    // 3 and the second box 0.
    const FortuneWheelBox& box = wheel.Boxes.at(wheel.SpinDice.at(spin));
    EXPECT_EQ(ToJson(rewards), ToJson(box.Slots));
    EXPECT_EQ(ana.Balance(HardCurrencyPlayFabKey), gems + GemsIn(rewards));
  }
  EXPECT_TRUE(ana.IsRefused("fortuneWheelConsumeSpin"));
  const Json status = ana.Run("fortuneWheelIsOpen");
  EXPECT_EQ(status["SpinConsumed"], 2);
  EXPECT_EQ(status["SpinTotal"], 6);
  // SpinsWon counts the spins still to be used, so it falls to 0 as SpinConsumed rises to 2.
  EXPECT_EQ(status["SpinsWon"], 0);
  EXPECT_EQ(Get().SpinConsumed, 2);
}

TEST_F(Wheel, ASpinSentAgainUnderItsIdIsAnsweredAsBeforeAndPaysOnce) {
  // Two spins are won so that a repeat wrongly taken as new would have one to use, and would show
  // in the balance and the count.
  WinMatches(2);
  Get();
  const Json first = ana.Run("fortuneWheelConsumeSpin", {}, "spin-of-ana-1");
  const int gems = ana.Balance(HardCurrencyPlayFabKey);
  // The third argument is the request's id; the same id must bring back the first answer.
  EXPECT_EQ(ana.Run("fortuneWheelConsumeSpin", {}, "spin-of-ana-1"), first);
  EXPECT_EQ(ana.Balance(HardCurrencyPlayFabKey), gems);
  EXPECT_EQ(ana.Run("fortuneWheelIsOpen")["SpinConsumed"], 1);
}

TEST_F(Wheel, ATutorialWheelPaysOnceAndNoClientSaysWhichBoatWins) {
  const Json tutorial = Json::Object({{"TutorialId", "tutorial_wheel"}, {"IsTutorial", true}});
  const FortuneWheelContext wheel = Get(tutorial);
  ASSERT_EQ(wheel.Boxes.size(), 4u);
  const int gems = ana.Balance(HardCurrencyPlayFabKey);
  const auto rewards = FromJson<std::vector<Reward>>(ana.Run("fortuneWheelConsumeSpin"));
  EXPECT_EQ(GemsIn(rewards), 10);
  EXPECT_EQ(ana.Balance(HardCurrencyPlayFabKey), gems + 10);
  EXPECT_EQ(ana.Stored("ClaimedTutorialRewards"), Json::Array({"tutorial_wheel"}));

  // Again: shown, but not paid; and after it the own wheel still needs a won match.
  Get(tutorial);
  // The answer still lists the 10 gems, so only the balance shows that nothing was paid this time.
  EXPECT_EQ(GemsIn(FromJson<std::vector<Reward>>(ana.Run("fortuneWheelConsumeSpin"))), 10);
  EXPECT_EQ(ana.Balance(HardCurrencyPlayFabKey), gems + 10);
  // The tutorial wheel's one spin is used up, so this call falls to the own wheel, for which no
  // match was won.
  EXPECT_TRUE(ana.IsRefused("fortuneWheelConsumeSpin"));
  EXPECT_TRUE(ana.IsRefused("fortuneWheelGet", Json::Object({{"TutorialId", "no_such_wheel"}})));
  EXPECT_TRUE(ana.IsRefused("fortuneWheelGet", Json::Object({{"TutorialId", std::string(200, 'x')}})));
}

TEST_F(Wheel, ARefreshIsChargedAtTheServersPriceOrRefused) {
  WinMatches(1);
  const FortuneWheelContext before = Get();
  ana.Run("fortuneWheelConsumeSpin");
  const int gems = ana.Balance(HardCurrencyPlayFabKey);
  // The client claims a cost of 0, but the answer and the balance must both show the server's 20.
  const Json bought = ana.Run("fortuneWheelPurchaseRefresh", Json::Object({{"Cost", 0}}));
  EXPECT_EQ(bought, Json::Object({{"Success", true}, {"Message", ""}, {"Currency", "GM"}, {"Cost", 20}}));
  EXPECT_EQ(ana.Balance(HardCurrencyPlayFabKey), gems - 20);
  EXPECT_EQ(Get().SpinConsumed, 0);

  // Spends down to less than one refresh: from 50 gems, for example, it would stop at 10. The loop
  // relies on each refresh being charged.
  while (ana.Balance(HardCurrencyPlayFabKey) >= 20)
    ana.Run("fortuneWheelPurchaseRefresh");
  const int left = ana.Balance(HardCurrencyPlayFabKey);
  const Json refused = ana.Run("fortuneWheelPurchaseRefresh");
  // Too few gems give an ordinary answer with Success false and a message, and the balance stays
  // as it was.
  EXPECT_EQ(refused["Success"], false);
  EXPECT_EQ(refused["Message"], "INSUFFICIENT_CURRENCY");
  EXPECT_EQ(ana.Balance(HardCurrencyPlayFabKey), left);
}

TEST_F(Wheel, AWheelWhoseTimeIsUpIsDrawnAnewForNothing) {
  WinMatches(1);
  Get();
  ana.Run("fortuneWheelConsumeSpin");
  // Nine hours outlast the wheel, while the new one must have more than seven left. A wheel's
  // lifetime therefore has to lie between the two for this test to hold.
  server.AdvanceClock(std::chrono::hours(9));
  ana.LogIn("device-of-Ana");
  const Json status = ana.Run("fortuneWheelIsOpen");
  EXPECT_EQ(status["SpinConsumed"], 0);
  EXPECT_GT(FromJson<DateTime>(status["FutureRefresh"]), server.Now() + std::chrono::hours(7));
}

}  // namespace
}  // namespace tarvo
