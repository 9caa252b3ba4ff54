/*
 * Sends queued level-ups to the backend in batches and reconciles the local state with the answer.
 * Update waits for the quiet time, then SendLevelUpRequests moves steps from PendingRequests to
 * RequestsUnderEvaluation, which is non-empty as long as a batch is out. A good answer goes
 * through ApplyResponse; a failure puts the steps back at the front of the queue for another try.
 */
#include "base/log.h"
#include "game/backend/player/play_fab_user_data.h"
#include "game/backend/player/stored_values.h"
#include "game/backend/session/play_fab_manager.h"
#include "game/backend/skills/skill_level_up_manager.h"

namespace tarvo {
namespace {

using tarvocore::SkillLevelUpResponse;

// The difference can go either way: 300 spent here and 250 charged gives back 50, while 320
// charged takes 20 more.
void CorrectBalance(std::string_view label, const char* currencyCode, int spentHere, int charged) {
  if (spentHere == charged) return;
  Log::Error("{} spent differs! {}!={}. Adjusting", label, spentHere, charged);
  PlayFabUserData::instance()->AddAmountOfCurrency(currencyCode, spentHere - charged, false);
}

}  // namespace

void SkillLevelUpManager::Update() {
  // Unscaled time keeps the countdown running when game time is slowed or stopped. Once it has run
  // out with a batch still out, no branch applies and the component just waits.
  if (TimeSinceLastUpdate < TimeBetweenAutoUpdates) {
    TimeSinceLastUpdate += Time::UnscaledDeltaTime();
  } else if (!Validating() && PendingRequests.empty()) {
    SetEnabled(false);
  } else if (!Validating()) {
    SendLevelUpRequests(OnSkillLevelUpAutoRequestSuccess, OnSkillLevelUpAutoRequestFailure);
  }
}

void SkillLevelUpManager::SendLevelUpRequests(std::function<void()> onUpdateSuccess,
                                              std::function<void()> onUpdateFailure) {
  // An unanswered batch goes again alone and under its own request id, so that it is never charged twice.
  const UnansweredBatch batch =
      std::exchange(unanswered, std::nullopt)
          .value_or(
              UnansweredBatch{{"levelUpSkills", Json::Object({{"RequestList", ToJson(PendingRequests)}})},
                              PendingRequests.size()});
  // A batch is the front of the queue: if 2 unanswered steps were put back and a third had joined
  // meanwhile, the resend takes the first 2 and leaves the third for a later batch.
  const auto batchEnd = PendingRequests.begin() + static_cast<std::ptrdiff_t>(batch.Size);
  RequestsUnderEvaluation.assign(PendingRequests.begin(), batchEnd);
  PendingRequests.erase(PendingRequests.begin(), batchEnd);
  if (Verbose) {
    for (const Request& request : RequestsUnderEvaluation)
      Log::Info("{}", request.ToString());
  }

  const auto onReply = [this, batch, onUpdateSuccess, onUpdateFailure](const CloudScriptReply& reply) {
    const auto response = TryFromJson<SkillLevelUpResponse>(reply.FunctionResult);
    if (response && !reply.Error) {
      ApplyResponse(*response);
      return CallIfSet(onUpdateSuccess);
    }
    Log::Warning("Error trying to level up: {}", reply.Error ? reply.Error->Error : "");
    // A script error lets the next try be a new batch, which may include later steps. A result
    // that cannot be read leaves open whether the steps were charged, so the same call is kept.
    if (!reply.Error) unanswered = batch;
    RequeueRequests();
    CallIfSet(onUpdateFailure);
  };
  const auto onError = [this, batch, onUpdateFailure](const BackendError& error) {
    Log::Warning("Error trying to level up. Retrying");
    PlayFabManager::LogPlayFabError(error, "ExecuteCloudScript");
    unanswered = batch;
    RequeueRequests();
    CallIfSet(onUpdateFailure);
  };
  BackendClient::Current().ExecuteCloudScript(batch.Call, WhileAlive(this, onReply),
                                              WhileAlive(this, onError));
}

void SkillLevelUpManager::ApplyResponse(const SkillLevelUpResponse& response) {
  int currencySpent = 0;
  int blankFragmentsSpent = 0;
  // Emptying the list here ends Validating(), while the loop sums the local costs to compare with
  // the backend's totals.
  for (const Request& request : std::exchange(RequestsUnderEvaluation, {})) {
    currencySpent += request.CurrencySpent;
    blankFragmentsSpent += request.BlankFragmentsSpent;
  }
  TimeSinceLastUpdate = 0;
  CorrectBalance("Currency", tarvocore::SoftCurrencyPlayFabKey, currencySpent, response.CurrencySpentTotal);
  CorrectBalance("Blank fragments", tarvocore::BlankFragmentsPlayFabKey, blankFragmentsSpent,
                 response.BlankFragmentsUsed);

  const tarvocore::Collection collection = PlayFabUserData::instance()->OwnedCollection();
  for (const auto& [characterId, record] : response.UpdatedCharacters) {
    // Records for a character or skill that the collection does not hold are skipped.
    if (auto* character = collection.FindCharacter(characterId)) character->UpdateFrom(record);
  }
  for (const auto& [characterId, skills] : response.UpdatedSkills) {
    for (const auto& [skillId, record] : skills) {
      if (auto* skill = collection.FindSkill(characterId, skillId)) skill->UpdateFrom(record);
    }
  }
  // The answer may take back a step that was shown ahead of it.
  PlayFabUserData::instance()->onPlayerCharactersChanged();
}

void SkillLevelUpManager::RequeueRequests() {
  // Goes in front to keep the order of the steps, and so that the size stored in unanswered still
  // counts the right ones.
  PendingRequests.insert(PendingRequests.begin(), RequestsUnderEvaluation.begin(),
                         RequestsUnderEvaluation.end());
  RequestsUnderEvaluation.clear();
  TimeSinceLastUpdate = 0;
}

}  // namespace tarvo
