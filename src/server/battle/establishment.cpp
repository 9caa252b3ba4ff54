#include "server/battle/establishment.h"

#include <algorithm>
#include <set>

#include "server/accounts/accounts.h"
#include "server/accounts/player.h"

namespace tarvo {
namespace {

/// The keys, in a player's internal data, of the results that count towards establishing the account, and
/// of the moment it was established, which is there only once it is.
constexpr const char* PROGRESS_KEY = "EstablishingResults";
constexpr const char* ESTABLISHED_KEY = "Established";  // As the index `established_players` has it.
constexpr double SECONDS_PER_HOUR = 3600;

/// Results that count only while the server has too few established players, or once the opponent is
/// established, of one opponent.
struct LaterResults {
  std::string Opponent;
  int Results = 0;

  void Describe(Fields& fields) {
    fields.Optional("Opponent", Opponent);
    fields.Optional("Results", Results);
  }
};

/// Of so many opponents at most, so that a player's row stays small.
constexpr std::ptrdiff_t MOST_LATER_OPPONENTS = 32;

/// What a player who is not yet established has shown so far.
struct Progress {
  /// Against established players.
  int Results = 0;
  /// The different opponents of those results, no more than are asked for.
  std::vector<std::string> Opponents;
  std::vector<LaterResults> Later;

  void Describe(Fields& fields) {
    fields.Optional("Results", Results);
    fields.Optional("Opponents", Opponents);
    fields.Optional("Later", Later);
  }
};

/// Once established, an account stays so.
bool HasBeenEstablished(const Player& player) {
  return player.Text(DataScope::Internal, ESTABLISHED_KEY).has_value();
}

void Note(Progress& progress, const std::string& opponentId, Establishment::Counts counts,
          const PlayerLimits& limits) {
  if (counts == Establishment::Counts::Now) {
    ++progress.Results;
    if (std::ranges::count(progress.Opponents, opponentId) == 0 &&
        std::ssize(progress.Opponents) < limits.EstablishedOpponents) {
      progress.Opponents.push_back(opponentId);
    }
    return;
  }
  const auto found = std::ranges::find(progress.Later, opponentId, &LaterResults::Opponent);
  if (found != progress.Later.end()) {
    ++found->Results;
  } else if (std::ssize(progress.Later) < MOST_LATER_OPPONENTS) {
    progress.Later.push_back({opponentId, 1});
  }
}

bool IsOldEnough(Sql& sql, const Player& player, const PlayerLimits& limits, DateTime now) {
  const std::optional<Account> account = Accounts(sql).ById(player.Id());
  return account && now - account->Created >= FromSeconds(limits.NewAccountHours * SECONDS_PER_HOUR);
}

}  // namespace

bool Establishment::IsEstablished(Sql& sql, const Player& player, const PlayerLimits& limits, DateTime now) {
  return HasBeenEstablished(player) && IsOldEnough(sql, player, limits, now);
}

Establishment::Counts Establishment::AsOpponent(Sql& sql, const Player& opponent, const PlayerLimits& limits,
                                                DateTime now) {
  if (limits.EstablishedOpponents <= 0 || IsEstablished(sql, opponent, limits, now)) return Counts::Now;
  // One established but still young counts, as the first players do while they are few: its row is earned
  // by results against established players, and its own age only bounds what wins over it earn.
  if (HasBeenEstablished(opponent) ||
      EstablishedPlayers(sql, limits.EstablishedOpponents) < limits.EstablishedOpponents) {
    return Counts::Later;
  }
  return Counts::No;
}

void Establishment::NoteResult(Sql& sql, Player& player, const std::string& opponentId, Counts counts,
                               const PlayerLimits& limits, DateTime now) {
  if (counts == Counts::No || HasBeenEstablished(player)) return;
  Progress progress = player.Load<Progress>(DataScope::Internal, PROGRESS_KEY);
  Note(progress, opponentId, counts, limits);
  player.Save(DataScope::Internal, PROGRESS_KEY, progress);

  int results = progress.Results;
  std::set<std::string> opponents(progress.Opponents.begin(), progress.Opponents.end());
  const bool isBootstrapping =
      EstablishedPlayers(sql, limits.EstablishedOpponents) < limits.EstablishedOpponents;
  for (const LaterResults& later : progress.Later) {
    if (isBootstrapping || WasEstablished(sql, later.Opponent)) {
      results += later.Results;
      opponents.insert(later.Opponent);
    }
  }
  if (results >= limits.NewAccountMatches && std::ssize(opponents) >= limits.EstablishedOpponents) {
    player.Save(DataScope::Internal, ESTABLISHED_KEY, now);
  }
}

int Establishment::EstablishedPlayers(Sql& sql, int enough) {
  // The scope and the key as the index `established_players` names them, so that it alone is read, and
  // no further than `enough`.
  static_assert(static_cast<int>(DataScope::Internal) == 2);
  const auto row = sql.Row(
      "SELECT COUNT(*) FROM (SELECT 1 FROM player_data WHERE scope = 2 AND name = 'Established' LIMIT ?) "
      "AS established",
      {enough});
  return static_cast<int>(row->Int64(0));
}

bool Establishment::WasEstablished(Sql& sql, const std::string& id) {
  return sql
      .Row("SELECT 1 FROM player_data WHERE account_id = ? AND scope = 2 AND name = 'Established'", {id})
      .has_value();
}

}  // namespace tarvo
