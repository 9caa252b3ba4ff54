// What a ranked result earns when one player wins again and again over accounts made to lose.

#include "server/battle/ranked_result.h"

#include <gtest/gtest.h>

#include "base/files.h"
#include "base/manual_clock.h"
#include "core/progression/backend_keys.h"
#include "server/accounts/new_player.h"
#include "server/accounts/player.h"
#include "server/backend.h"
#include "server/battle/establishment.h"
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
  static constexpr int ESTABLISHING_RESULTS = 3;

  WinsOverNewAccounts() {
    limits.WinsOverNewAccountsDay = EARNING_WINS;
    limits.NewAccountMatches = ESTABLISHING_RESULTS;
    backend.emplace(ServerSettings{.DataDirectory = folder.Path(),
                                   .Database = database.Address(),
                                   .TitleDataDirectory = AssetSources() / "title_data",
                                   .Limits = limits},
                    clock);
  }

  std::string Account() {
    std::string id;
    backend->Storage.Write([&](Sql& sql) { id = CreatePlayer(sql, backend->Title, clock.UtcNow()); });
    return id;
  }

  /// The first four players of a fresh server, who establish one another in a round of matches played out,
  /// and then come of age. None of them wins more than the day's wins over new accounts.
  std::array<std::string, 4> FirstPlayers() {
    return FirstPlayers({Account(), Account(), Account(), Account()});
  }
  std::array<std::string, 4> FirstPlayers(const std::array<std::string, 4>& ids) {
    for (const auto& [winner, loser] : {std::pair{0, 1}, {0, 2}, {1, 2}, {1, 3}, {2, 3}, {3, 0}}) {
      RankedResult::Store(*backend, ids[winner], ids[loser], false, SECONDS_PLAYED);
    }
    clock.Advance(limits.NewAccountHours * HOUR);
    for (const std::string& id : ids) {
      EXPECT_TRUE(IsEstablished(id)) << "one of the first players";
    }
    return ids;
  }

  bool IsEstablished(const std::string& id) {
    bool established = false;
    backend->Storage.Read([&](Sql& sql) {
      established =
          Establishment::IsEstablished(sql, Player(sql, id, clock.UtcNow()), limits, clock.UtcNow());
    });
    return established;
  }

  int Losses(const std::string& id) {
    int losses = 0;
    backend->Storage.Read([&](Sql& sql) {
      losses = Player(sql, id, clock.UtcNow()).Statistic(tarvocore::LossesPlayFabKey).value_or(0);
    });
    return losses;
  }

  /// Whether the win earned its winner anything, after checking that the loss stood either way and that the
  /// winner was told why when it did not.
  bool Earns(const std::string& winner, const std::string& loser) {
    const int lossesBefore = Losses(loser);
    const auto [won, lost] = RankedResult::Store(*backend, winner, loser, false, SECONDS_PLAYED);
    EXPECT_EQ(Losses(loser), lossesBefore + 1);
    EXPECT_LT(lost.RatingAfter, lost.RatingBefore);
    EXPECT_EQ(lost.Gold, backend->Title.Ranked.LossGold);
    EXPECT_EQ(lost.Unearned, "");
    const bool earned = won.Gold > 0;
    EXPECT_EQ(won.PointsAfter > won.PointsBefore, earned);
    EXPECT_EQ(won.RatingAfter > won.RatingBefore, earned);
    EXPECT_EQ(won.HasWonSpin, earned);
    EXPECT_EQ(won.Unearned, earned ? "" : tarvocore::UNEARNED_NEW_ACCOUNTS);
    return earned;
  }

  /// Uses up the winner's wins over new accounts of the day.
  void UseUpWinsOverNewAccounts(const std::string& winner) {
    for (int win = 0; win < EARNING_WINS; ++win) {
      EXPECT_TRUE(Earns(winner, Account())) << win;
    }
  }

  TemporaryDirectory folder;
  TestDatabase database{folder.Path() / "tarvo.db"};
  PlayerLimits limits;
  ManualClock clock;
  std::optional<Backend> backend;
};

// Each throwaway loses to the main account only once, so the bound of each pair never applies.
TEST_F(WinsOverNewAccounts, EarnOnlyAFewTimesADayInAllWhileEstablishedRivalsEarnAsBefore) {
  const auto [main, veteran, other, another] = FirstPlayers();
  UseUpWinsOverNewAccounts(main);
  EXPECT_FALSE(Earns(main, Account())) << "one more throwaway";
  EXPECT_TRUE(Earns(main, veteran)) << "an established rival";
  EXPECT_TRUE(Earns(veteran, Account())) << "each winner has a bound of its own";

  clock.Advance(DAY);
  EXPECT_TRUE(Earns(main, Account())) << "a day later";
}

// Throwaways that have lost the matches that would establish them, and then come of age.
TEST_F(WinsOverNewAccounts, AThrowawayStaysNewUnlessItsResultsEarnedAgainstSeveralEstablishedPlayers) {
  const auto established = FirstPlayers();
  const std::string& main = established[0];
  const auto throwaway = [&](double seconds, int opponents, int days) {
    const std::string id = Account();
    for (int day = 0; day < days; ++day) {
      for (int result = 0; result < ESTABLISHING_RESULTS; ++result) {
        RankedResult::Store(*backend, established[result % opponents], id, false, seconds);
      }
      clock.Advance(DAY);
    }
    return id;
  };
  const struct {
    const char* name;
    std::string loser;
    bool isEstablished;
  } cases[] = {
      {"quick losses to several", throwaway(limits.ShortestRankedMatchSeconds - 1, 3, 1), false},
      {"losses played out to one, day after day", throwaway(SECONDS_PLAYED, 1, 3), false},
      {"losses played out to two", throwaway(SECONDS_PLAYED, 2, 1), false},
      {"losses played out to three", throwaway(SECONDS_PLAYED, 3, 1), true},
  };
  UseUpWinsOverNewAccounts(main);
  for (const auto& [name, loser, isEstablished] : cases) {
    EXPECT_EQ(IsEstablished(loser), isEstablished) << name;
    EXPECT_EQ(Earns(main, loser), isEstablished) << name;
  }
}

// Throwaways that played one another on a fresh server, before it had established players, once needed a
// single result more against one of those. A player who met the first players before they were established
// keeps those results.
TEST_F(WinsOverNewAccounts, AFreshServersFirstResultsCountOnlyAgainstThoseWhoBecameEstablished) {
  const std::array throwaways = {Account(), Account(), Account(), Account()};
  for (const auto& [winner, loser] : {std::pair{0, 1}, {2, 3}, {0, 2}, {1, 3}}) {
    RankedResult::Store(*backend, throwaways[winner], throwaways[loser], false, SECONDS_PLAYED);
  }
  const std::array<std::string, 4> firsts = {Account(), Account(), Account(), Account()};
  const std::string early = Account();
  RankedResult::Store(*backend, firsts[0], early, false, SECONDS_PLAYED);
  RankedResult::Store(*backend, early, firsts[1], false, SECONDS_PLAYED);
  FirstPlayers(firsts);

  for (std::size_t index = 0; index < throwaways.size(); ++index) {
    RankedResult::Store(*backend, firsts[index % 3], throwaways[index], false, SECONDS_PLAYED);
    EXPECT_FALSE(IsEstablished(throwaways[index])) << index;
  }
  RankedResult::Store(*backend, firsts[2], early, false, SECONDS_PLAYED);
  EXPECT_TRUE(IsEstablished(early)) << "its third established opponent";
  UseUpWinsOverNewAccounts(firsts[3]);
  EXPECT_FALSE(Earns(firsts[3], throwaways[0]));
  EXPECT_TRUE(Earns(firsts[3], early));
}

// A newcomer on a small server, who meets the same three rivals all day, and wins as often as he loses.
TEST_F(WinsOverNewAccounts, AnHonestNewcomerIsEstablishedByPlayingTheFewRivalsOfASmallServer) {
  const auto rivals = FirstPlayers();
  const std::string newcomer = Account();
  for (int match = 0; match < 2 * ESTABLISHING_RESULTS; ++match) {
    const std::string& rival = rivals[match % 3];
    match % 2 == 0 ? Earns(newcomer, rival) : Earns(rival, newcomer);
  }
  EXPECT_FALSE(IsEstablished(newcomer)) << "still young";
  clock.Advance(limits.NewAccountHours * HOUR);
  EXPECT_TRUE(IsEstablished(newcomer));
  UseUpWinsOverNewAccounts(rivals[3]);
  EXPECT_TRUE(Earns(rivals[3], newcomer));
}

TEST_F(WinsOverNewAccounts, ABoundThatStopsAResultIsNamedInIt) {
  const auto [ana, ben, cid, dan] = FirstPlayers();
  const auto [quickWin, quickLoss] = RankedResult::Store(*backend, ana, ben, false, 1);
  EXPECT_EQ(quickWin.ToString(),
            fmt::format("{0}:{0}:{1}:{1}:0:0:short", quickWin.RatingBefore, quickWin.PointsBefore));
  EXPECT_EQ(quickLoss.Unearned, tarvocore::UNEARNED_SHORT_MATCH);
  for (int result = 0; result < limits.RankedResultsPerPairDay - 1; ++result) {
    const auto [won, lost] = RankedResult::Store(*backend, ana, ben, false, SECONDS_PLAYED);
    EXPECT_TRUE(won.HasWonSpin);
    EXPECT_EQ(won.ToString().back(), ':') << "earned, so no reason";
  }
  const auto [won, lost] = RankedResult::Store(*backend, ana, ben, false, SECONDS_PLAYED);
  EXPECT_EQ(won.Unearned, tarvocore::UNEARNED_SAME_RIVAL);
  EXPECT_EQ(lost.Unearned, tarvocore::UNEARNED_SAME_RIVAL);
  EXPECT_FALSE(won.HasWonSpin);
}

}  // namespace
}  // namespace tarvo
