#include "server/battle/ranked_result.h"

#include <fmt/core.h>

#include <cmath>

#include "core/data/constants.h"
#include "core/progression/backend_keys.h"
#include "server/accounts/accounts.h"
#include "server/backend.h"
#include "server/functions/standing.h"
#include "server/online/ranked_meetings.h"

namespace tarvo {
namespace {

using namespace tarvocore;

/// A lead of this much in rating makes a win ten times as likely as a loss.
constexpr double RATING_SCALE = 400;
/// The key, in a player's internal data, of the moments of the last day's earning wins over new accounts.
constexpr const char* WINS_OVER_NEW_ACCOUNTS_KEY = "WinsOverNewAccounts";
constexpr TimeSpan NEW_ACCOUNT_WINS_COUNTED = std::chrono::hours(24);
constexpr double SECONDS_PER_HOUR = 3600;

int Round(double value) {
  return static_cast<int>(std::lround(value));
}

double RatingOf(const Player& player) {
  return player.Load<std::optional<double>>(DataScope::ReadOnly, MMRPlayFabKey)
      .value_or(Constants::MATCHMAKE_DEFAULT_RATING);
}

void AddOne(Player& player, std::string_view statistic) {
  player.SetStatistic(statistic, player.Statistic(statistic).value_or(0) + 1);
}

/// `surprise` is how unlikely the outcome was, from 0 to 1: the more so, the more is won and lost.
RankedResult Settle(Player& player, const TitleData& title, DateTime now, bool hasWon, double surprise,
                    int gold) {
  Standing standing(player, title, now);
  const int pointsBefore = standing.Points();
  standing.AddPoints(hasWon ? std::max(1, Round(standing.Rank().WinK * surprise))
                            : -Round(standing.Rank().LoseK * surprise));
  standing.NoteRankedMatch();
  standing.Save();

  const double ratingBefore = RatingOf(player);
  const double rating = ratingBefore + (hasWon ? surprise : -surprise) * title.Ranked.RatingWeight;
  player.Save(DataScope::ReadOnly, MMRPlayFabKey, Round(rating));
  AddOne(player, hasWon ? WinsPlayFabKey : LossesPlayFabKey);
  player.Credit(SoftCurrencyPlayFabKey, gold);
  return {Round(ratingBefore), Round(rating), pointsBefore, standing.Points(), gold};
}

/// The result of a match that earns the player nothing, as it is shown.
RankedResult Unchanged(const Player& player, const TitleData& title, DateTime now) {
  const int rating = Round(RatingOf(player));
  const int points = Standing(player, title, now).Points();
  return {rating, rating, points, points, 0};
}

/// An account that may have been made to lose: young, or with few ranked matches played out.
bool IsNew(Sql& sql, const Player& player, const PlayerLimits& limits, DateTime now) {
  const std::optional<Account> account = Accounts(sql).ById(player.Id());
  const bool isYoung =
      account && now - account->Created < FromSeconds(limits.NewAccountHours * SECONDS_PER_HOUR);
  const int finished =
      player.Statistic(WinsPlayFabKey).value_or(0) + player.Statistic(LossesPlayFabKey).value_or(0);
  return isYoung || finished < limits.NewAccountMatches;
}

/// Notes a win over a new account, unless the winner has had the day's few that earn; then false. Throwaway
/// accounts that take turns to lose to one winner stay within the bound of each pair, so the winner's wins
/// over all of them are bounded together.
bool TakeWinOverNewAccount(Player& winner, const PlayerLimits& limits, DateTime now) {
  if (limits.WinsOverNewAccountsDay <= 0) return true;
  std::vector<DateTime> wins =
      winner.Load<std::vector<DateTime>>(DataScope::Internal, WINS_OVER_NEW_ACCOUNTS_KEY);
  std::erase_if(wins, [&](DateTime won) { return now - won >= NEW_ACCOUNT_WINS_COUNTED; });
  if (std::ssize(wins) >= limits.WinsOverNewAccountsDay) return false;
  wins.push_back(now);
  winner.Save(DataScope::Internal, WINS_OVER_NEW_ACCOUNTS_KEY, wins);
  return true;
}

}  // namespace

std::array<RankedResult, 2> RankedResult::Store(Backend& backend, const std::string& winnerId,
                                                const std::string& loserId, bool loserLeft,
                                                double secondsPlayed) {
  std::array<RankedResult, 2> results;
  const TitleData& title = backend.Title;
  const PlayerLimits& limits = backend.Settings.Limits;
  const DateTime now = backend.Now();
  backend.Storage.Write([&](Sql& sql) {
    Player winner(sql, winnerId, now);
    Player loser(sql, loserId, now);
    const int earlierToday = RankedMeetings::Note(sql, winnerId, loserId, now);
    if (limits.RankedResultsPerPairDay > 0 && earlierToday >= limits.RankedResultsPerPairDay) {
      results = {Unchanged(winner, title, now), Unchanged(loser, title, now)};
      return;
    }
    const double surprise = 1 / (1 + std::pow(10, (RatingOf(winner) - RatingOf(loser)) / RATING_SCALE));
    if (secondsPlayed < limits.ShortestRankedMatchSeconds) {
      results = {Unchanged(winner, title, now), Settle(loser, title, now, /*hasWon=*/false, surprise, 0)};
      return;
    }
    if (IsNew(sql, loser, limits, now) && !TakeWinOverNewAccount(winner, limits, now)) {
      results = {Unchanged(winner, title, now), Settle(loser, title, now, /*hasWon=*/false, surprise,
                                                       loserLeft ? 0 : title.Ranked.LossGold)};
      return;
    }
    results = {Settle(winner, title, now, /*hasWon=*/true, surprise, title.Ranked.WinGold),
               Settle(loser, title, now, /*hasWon=*/false, surprise, loserLeft ? 0 : title.Ranked.LossGold)};
    const int spins = winner.Load<int>(DataScope::Internal, EARNED_WHEEL_SPINS_KEY);
    winner.Save(DataScope::Internal, EARNED_WHEEL_SPINS_KEY, spins + 1);
  });
  return results;
}

std::string RankedResult::ToString() const {
  return fmt::format("{}:{}:{}:{}:{}", RatingBefore, RatingAfter, PointsBefore, PointsAfter, Gold);
}

}  // namespace tarvo
