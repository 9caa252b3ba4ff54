/*
 * Records finished tutorial sequences and saves the whole record to the player's backend data.
 * Both setters change CompletedTutorial in memory first and then share one write, so progress
 * counts locally before the backend answers and stays when the write fails.
 */
#include "core/data/constants.h"
#include "game/backend/player/play_fab_user_data.h"

namespace tarvo {

void PlayFabUserData::SetMainTutorialCompleted(int sequenceIndex, Action onSuccess, Action onFailure) {
  CompletedTutorial.SetMainTutorialCompleted(sequenceIndex);
  SetCompletedTutorial(std::move(onSuccess), std::move(onFailure));
}

void PlayFabUserData::SetOnDemandTutorialCompleted(int sequenceIndex, Action onSuccess, Action onFailure) {
  CompletedTutorial.SetOnDemandTutorialCompleted(sequenceIndex);
  SetCompletedTutorial(std::move(onSuccess), std::move(onFailure));
}

void PlayFabUserData::SetCompletedTutorial(Action onSuccess, Action onFailure) {
  // The record is not set back to what was written: a sequence may have been recorded since.
  const auto onSaved = [this, onSuccess] {
    // Listeners are told before the caller's onSuccess, and only after a successful write.
    onPlayerCharactersChanged();
    CallIfSet(onSuccess);
  };
  WriteUserData(tarvocore::Constants::LAST_TUTORIAL_SEQUENCE_PLAYED_PLAYFAB_KEY,
                ToJson(CompletedTutorial).Dump(), tarvocore::UserDataPermission::Private,
                WhileAlive(this, onSaved), IgnoringArguments(onFailure));
}

}  // namespace tarvo
