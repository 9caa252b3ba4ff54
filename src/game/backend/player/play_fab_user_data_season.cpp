/*
 * Reads the current season and the player's standing in it, and claims the result when a season
 * ends. Both the update and the claim store what they receive in SeasonPlayerData, which
 * HasSeasonRewards compares with the season's title data.
 */
#include "core/progression/backend_keys.h"
#include "game/backend/player/play_fab_user_data.h"
#include "game/backend/player/stored_values.h"
#include "game/backend/session/play_fab_manager.h"

namespace tarvo {

std::optional<tarvocore::CurrentSeasonTitleData> PlayFabUserData::CurrentSeasonData() {
  return PlayFabManager::instance()->GetTitleData<tarvocore::CurrentSeasonTitleData>(
      tarvocore::CurrentSeasonDataPlayFabKey);
}

bool PlayFabUserData::HasSeasonRewards() const {
  const auto season = CurrentSeasonData();
  // Without season data there are no rewards to report.
  return season && SeasonPlayerData.HasRewards(*season);
}

void PlayFabUserData::UpdateSeasonPlayerData(Action onDone) {
  using tarvocore::SeasonPlayerDataPlayFabKey;
  const auto onData = [this, onDone](const tarvocore::UserDataMap& data, const OptionalError& error) {
    // An error keeps the present data, while a successful answer without a readable record resets
    // it.
    if (!error)
      SeasonPlayerData = StoredRecord<tarvocore::SeasonPlayerData>(data, SeasonPlayerDataPlayFabKey)
                             .value_or(tarvocore::SeasonPlayerData());
    CallIfSet(onDone);
  };
  PlayFabManager::instance()->GetUserReadOnlyData({}, {SeasonPlayerDataPlayFabKey}, WhileAlive(this, onData));
}

void PlayFabUserData::GetEndOfSeasonResult(SeasonResultCallback onSuccess, Action onFailure) {
  using tarvocore::SeasonEndResult;
  // The request is kept until an answer arrives, so calling again after an error sends the same
  // one instead of creating another.
  if (!unansweredSeasonClaim) unansweredSeasonClaim = CloudScriptRequest{"getSeasonEndResult2"};
  const auto onResult = [this, onSuccess](const std::optional<SeasonEndResult>& answer) {
    unansweredSeasonClaim.reset();
    if (!onSuccess) return;
    const SeasonEndResult result = answer.value_or(SeasonEndResult());
    // Stored before onSuccess runs, so the callback already sees the new season's data.
    if (result.NewSeasonData) SeasonPlayerData = *result.NewSeasonData;
    onSuccess(result.RankIndex, result.Points, result.SeasonComplete, result.ObtainedRewards);
  };
  BackendClient::Current().CallFunction<std::optional<SeasonEndResult>>(
      *unansweredSeasonClaim, WhileAlive(this, onResult),
      PlayFabManager::LogErrorAs("GetEndOfSeasonResult", IgnoringArguments(onFailure)));
}

}  // namespace tarvo
