/*
 * Mirrors the player's points, wins and best damage from the backend's statistics, and moves the
 * rank when points change locally. A fetch runs through UpdateStatistics into ApplyStatistics,
 * which overwrites the cached numbers but leaves the rank alone. UpdateCachedPoints works without
 * the backend and can change CurrentRank and HighestRank as well. A damage report is written first
 * and the statistics are read again afterwards.
 */
#include "base/log.h"
#include "game/backend/game_data.h"
#include "game/backend/player/play_fab_user_data.h"
#include "game/backend/session/play_fab_manager.h"
#include "game/shell/network/time_manager.h"

namespace tarvo {

using tarvocore::PvpRank;

const PvpRank* PlayFabUserData::CurrentRankData() const {
  return GameData::IsLoaded() ? GameData::Ranks().GetById(CurrentRank) : nullptr;
}

int PlayFabUserData::GetUsersPoints(const Statistics& statistics, std::string_view rankId) {
  // An id without a rank entry falls back to the raw statistic that bears the id as its name.
  const PvpRank* rank = GameData::Ranks().GetById(rankId);
  return rank ? tarvocore::GetUsersPoints(statistics, *rank) : tarvocore::GetStatistic(statistics, rankId);
}

int PlayFabUserData::GetPlayerWins(const Statistics& statistics) {
  return tarvocore::GetStatistic(statistics, WINS_STATISTICS_NAME);
}

int PlayFabUserData::GetPlayerMaxDamage(const Statistics& statistics) {
  return tarvocore::GetStatistic(statistics, MAX_DAMAGE_STATISTICS_NAME);
}

void PlayFabUserData::ApplyStatistics(const Statistics& statistics) {
  // CurrentRank must be set before this runs, because it decides which points are read.
  Points = GetUsersPoints(statistics, CurrentRank);
  Wins = GetPlayerWins(statistics);
  MaxDamageDone = GetPlayerMaxDamage(statistics);
}

void PlayFabUserData::UpdateStatistics(Action onUpdateSuccess, Action onFailure) {
  const auto onStatistics = [this, onUpdateSuccess](const Statistics& statistics) {
    ApplyStatistics(statistics);
    CallIfSet(onUpdateSuccess);
  };
  BackendClient::Current().Fetch<Statistics>(
      "GetPlayerStatistics", {}, "Statistics", WhileAlive(this, onStatistics),
      PlayFabManager::LogErrorAs("GetPlayerStatistics", IgnoringArguments(onFailure)));
}

void PlayFabUserData::UpdateMaxDamageDone(int damageDone, Action onSuccess, Action onFailure) {
  const auto onReply = [onSuccess, onFailure](const CloudScriptReply& reply) {
    // The script can fail although the call itself got through, and that error comes inside the
    // reply. Both kinds of failure end in onFailure.
    if (reply.Error)
      Log::Warning("[UpdateMaxDamageDone] There's an error on the call: {}", reply.Error->Message);
    CallIfSet(reply.Error ? onFailure : onSuccess);
  };
  BackendClient::Current().ExecuteCloudScript(
      {"updateMaxDamageDone", Json::Object({{"MaxDamageDone", damageDone}})}, onReply,
      PlayFabManager::LogErrorAs("UpdateMaxDamageDone", IgnoringArguments(onFailure)));
}

void PlayFabUserData::UpdateDamageDone(int maxDamageDone, Action onUpdateSuccess, Action onFailure) {
  const auto reread = [this, onUpdateSuccess, onFailure] { UpdateStatistics(onUpdateSuccess, onFailure); };
  // The reread starts only once the write has succeeded, so onUpdateSuccess is heard with the new
  // values already in the fields. A failure in either step reaches onFailure.
  UpdateMaxDamageDone(maxDamageDone, WhileAlive(this, reread), onFailure);
}

void PlayFabUserData::AddCachedPoints(int pointsToAdd, bool sendEvent) {
  UpdateCachedPoints(Points + pointsToAdd, sendEvent);
}

void PlayFabUserData::UpdateCachedPoints(int points, bool sendEvent) {
  // The points are kept even when the rank data is not loaded or CurrentRank is unknown; only the
  // rank change is skipped then.
  Points = points;
  const PvpRank* oldRank = CurrentRankData();
  if (!oldRank) return;
  const tarvocore::RankLadder& ladder = GameData::Ranks();
  const PvpRank& newRank = RankAfterPoints(ladder, *oldRank, points, TimeManager::instance()->ServerUtcNow());
  // This compares addresses, not ids, so it relies on an unchanged rank coming back as the very
  // entry that was passed in.
  if (&newRank == oldRank) return;

  CurrentRank = newRank.Id;
  // HighestRank only rises here: with its index at 5, a new rank of index 4 leaves it and one of
  // index 6 replaces it.
  if (newRank.index > ladder.GetRankIndex(HighestRank)) HighestRank = newRank.Id;
  if (sendEvent) onPlayerRankChanged(*oldRank, newRank);
}

}  // namespace tarvo
