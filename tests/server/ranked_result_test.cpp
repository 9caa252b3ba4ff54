// What a ranked result earns when one player wins again and again over accounts made to lose.

#include "server/battle/ranked_result.h"

#include <gtest/gtest.h>

#include "base/files.h"
#include "base/manual_clock.h"
#include "core/progression/backend_keys.h"
#include "server/accounts/new_player.h"
#include "server/accounts/player.h"
#include "server/backend.h"
#include "support/test_database.h"
#include "support/title_data.h"

namespace tarvo {
namespace {

constexpr double SECONDS_PLAYED = 60;
constexpr double HOUR = 60 * 60;
constexpr double DAY = 24 * HOUR;

class WinsOverNewAccounts : public testing::Test {
 protected:
  static constexpr int EARNING_WINS = 2;

  WinsOverNewAccounts() {
    limits.WinsOverNewAccountsDay = EARNING_WINS;
    backend.emplace(ServerSettings{.DataDirectory = folder.Path(),
                                   .Database = database.Address(),
                                   .TitleDataDirectory = AssetSources() / "title_data",
                                   .Limits = limits},
                    clock);
  }

  /// A new account, which has finished so many ranked matches.
  std::string Account(int finishedMatches = 0) {
    std::string id;
    backend->Storage.Write([&](Sql& sql) {
      id = CreatePlayer(sql, backend->Title, clock.UtcNow());
      Player(sql, id, clock.UtcNow()).SetStatistic(tarvocore::LossesPlayFabKey, finishedMatches);
    });
    return id;
  }

  int Losses(const std::string& id) {
    int losses = 0;
    backend->Storage.Read([&](Sql& sql) {
      losses = Player(sql, id, clock.UtcNow()).Statistic(tarvocore::LossesPlayFabKey).value_or(0);
    });
    return losses;
  }

  /// Whether the win earned its winner anything, after checking that the loss stood either way.
  bool Earns(const std::string& winner, const std::string& loser) {
    const int lossesBefore = Losses(loser);
    const auto [won, lost] = RankedResult::Store(*backend, winner, loser, false, SECONDS_PLAYED);
    EXPECT_EQ(Losses(loser), lossesBefore + 1);
    EXPECT_LT(lost.RatingAfter, lost.RatingBefore);
    EXPECT_EQ(lost.Gold, backend->Title.Ranked.LossGold);
    const bool earned = won.Gold > 0;
    EXPECT_EQ(won.PointsAfter > won.PointsBefore, earned);
    EXPECT_EQ(won.RatingAfter > won.RatingBefore, earned);
    return earned;
  }

  TemporaryDirectory folder;
  TestDatabase database{folder.Path() / "tarvo.db"};
  PlayerLimits limits;
  ManualClock clock;
  std::optional<Backend> backend;
};

// Each throwaway loses to the main account only once, so the bound of each pair never applies.
TEST_F(WinsOverNewAccounts, EarnOnlyAFewTimesADayInAllWhileEstablishedRivalsEarnAsBefore) {
  const std::string main = Account(limits.NewAccountMatches);
  const std::string veteran = Account(limits.NewAccountMatches);
  const std::string idle = Account(limits.NewAccountMatches - 1);
  clock.Advance(limits.NewAccountHours * HOUR);

  for (int win = 0; win < EARNING_WINS; ++win) {
    EXPECT_TRUE(Earns(main, Account())) << win;
  }
  const struct {
    const char* name;
    std::string loser;
    bool earns;
  } cases[] = {
      {"one more throwaway", Account(), false},
      {"a young account that has played a lot", Account(limits.NewAccountMatches), false},
      {"an old account that has hardly played", idle, false},
      {"an established rival", veteran, true},
  };
  for (const auto& [name, loser, earns] : cases) {
    EXPECT_EQ(Earns(main, loser), earns) << name;
  }
  EXPECT_TRUE(Earns(veteran, Account())) << "each winner has a bound of its own";

  clock.Advance(DAY);
  EXPECT_TRUE(Earns(main, Account())) << "a day later";
}

}  // namespace
}  // namespace tarvo
