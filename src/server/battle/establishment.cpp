#include "server/battle/establishment.h"

#include <algorithm>

#include "server/accounts/accounts.h"
#include "server/accounts/player.h"

namespace tarvo {
namespace {

/// The keys, in a player's internal data, of the results that count towards establishing the account, and
/// of the moment it was established, which is there only once it is.
constexpr const char* PROGRESS_KEY = "EstablishingResults";
constexpr const char* ESTABLISHED_KEY = "Established";  // As the index `established_players` has it.
constexpr double SECONDS_PER_HOUR = 3600;

/// What a player who is not yet established has shown so far.
struct Progress {
  int Results = 0;
  /// The different opponents of those results, no more than are asked for.
  std::vector<std::string> Opponents;

  void Describe(Fields& fields) {
    fields.Optional("Results", Results);
    fields.Optional("Opponents", Opponents);
  }
};

/// Once established, an account stays so.
bool HasBeenEstablished(const Player& player) {
  return player.Text(DataScope::Internal, ESTABLISHED_KEY).has_value();
}

bool IsOldEnough(Sql& sql, const Player& player, const PlayerLimits& limits, DateTime now) {
  const std::optional<Account> account = Accounts(sql).ById(player.Id());
  return account && now - account->Created >= FromSeconds(limits.NewAccountHours * SECONDS_PER_HOUR);
}

}  // namespace

bool Establishment::IsEstablished(Sql& sql, const Player& player, const PlayerLimits& limits, DateTime now) {
  return HasBeenEstablished(player) && IsOldEnough(sql, player, limits, now);
}

bool Establishment::CountsAsOpponent(Sql& sql, const Player& opponent, const PlayerLimits& limits,
                                     DateTime now) {
  return limits.EstablishedOpponents <= 0 || IsEstablished(sql, opponent, limits, now) ||
         EstablishedPlayers(sql, limits.EstablishedOpponents) < limits.EstablishedOpponents;
}

void Establishment::NoteResult(Player& player, const std::string& opponentId, const PlayerLimits& limits,
                               DateTime now) {
  if (HasBeenEstablished(player)) return;
  Progress progress = player.Load<Progress>(DataScope::Internal, PROGRESS_KEY);
  ++progress.Results;
  if (std::ranges::count(progress.Opponents, opponentId) == 0 &&
      std::ssize(progress.Opponents) < limits.EstablishedOpponents) {
    progress.Opponents.push_back(opponentId);
  }
  player.Save(DataScope::Internal, PROGRESS_KEY, progress);
  if (progress.Results >= limits.NewAccountMatches &&
      std::ssize(progress.Opponents) >= limits.EstablishedOpponents) {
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

}  // namespace tarvo
