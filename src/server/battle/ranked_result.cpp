#include "server/battle/ranked_result.h"

#include <fmt/core.h>

#include <cmath>

#include "core/data/constants.h"
#include "core/progression/backend_keys.h"
#include "server/backend.h"
#include "server/battle/establishment.h"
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

/// The result of a match that earns the player nothing, as it is shown, with the bound that stopped it.
RankedResult Unchanged(const Player& player, const TitleData& title, DateTime now, std::string unearned) {
  const int rating = Round(RatingOf(player));
  const int points = Standing(player, title, now).Points();
  return {rating, rating, points, points, 0, false, std::move(unearned)};
}

RankedResult WithReason(RankedResult result, std::string unearned) {
  result.Unearned = std::move(unearned);
  return result;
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
      results = {Unchanged(winner, title, now, UNEARNED_SAME_RIVAL),
                 Unchanged(loser, title, now, UNEARNED_SAME_RIVAL)};
      return;
    }
    const double surprise = 1 / (1 + std::pow(10, (RatingOf(winner) - RatingOf(loser)) / RATING_SCALE));
    if (secondsPlayed < limits.ShortestRankedMatchSeconds) {
      results = {Unchanged(winner, title, now, UNEARNED_SHORT_MATCH),
                 WithReason(Settle(loser, title, now, /*hasWon=*/false, surprise, 0), UNEARNED_SHORT_MATCH)};
      return;
    }
    // Played out, so each result counts towards establishing its player, as far as the other counts; both
    // are judged as they stood before this match.
    const Establishment::Counts winnerCounts = Establishment::AsOpponent(sql, winner, limits, now);
    const Establishment::Counts loserCounts = Establishment::AsOpponent(sql, loser, limits, now);
    const bool isOverNewAccount = !Establishment::IsEstablished(sql, loser, limits, now);
    const int lossGold = loserLeft ? 0 : title.Ranked.LossGold;
    Establishment::NoteResult(sql, loser, winnerId, winnerCounts, limits, now);
    if (isOverNewAccount && !TakeWinOverNewAccount(winner, limits, now)) {
      results = {Unchanged(winner, title, now, UNEARNED_NEW_ACCOUNTS),
                 Settle(loser, title, now, /*hasWon=*/false, surprise, lossGold)};
      return;
    }
    Establishment::NoteResult(sql, winner, loserId, loserCounts, limits, now);
    results = {Settle(winner, title, now, /*hasWon=*/true, surprise, title.Ranked.WinGold),
               Settle(loser, title, now, /*hasWon=*/false, surprise, lossGold)};
    const int spins = winner.Load<int>(DataScope::Internal, EARNED_WHEEL_SPINS_KEY);
    winner.Save(DataScope::Internal, EARNED_WHEEL_SPINS_KEY, spins + 1);
    results[0].HasWonSpin = true;
  });
  return results;
}

std::string RankedResult::ToString() const {
  return fmt::format("{}:{}:{}:{}:{}:{}:{}", RatingBefore, RatingAfter, PointsBefore, PointsAfter, Gold,
                     HasWonSpin ? 1 : 0, Unearned);
}

}  // namespace tarvo
