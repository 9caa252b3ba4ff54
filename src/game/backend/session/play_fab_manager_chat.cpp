/*
 * Moves chat messages between the game and the backend: stored history is read into ChatHistory,
 * and outgoing or recent messages are handed to cloud functions. Reading and uploading signal
 * completion through the manager's events, while failures are only logged.
 */
#include "game/backend/player/stored_values.h"
#include "game/backend/session/play_fab_manager.h"

namespace tarvo {

void PlayFabManager::GetChatHistory() {
  const auto onData = [this](const tarvocore::UserDataMap& data) {
    const auto stored = StoredText(data, tarvocore::ChatHistoryPlayFabKey);
    // Without stored history ChatHistory stays as it is and onChatHistoryReceived is not raised.
    if (!stored) return;
    // Text that cannot be parsed counts as an empty history, and the event is still raised.
    ChatHistory = ParseStored<tarvocore::ChatHistoryMap>(*stored).value_or(tarvocore::ChatHistoryMap());
    onChatHistoryReceived();
  };
  BackendClient::Current().Fetch<tarvocore::UserDataMap>(
      "GetUserData", Json::Object({{"Keys", Json::Array({tarvocore::ChatHistoryPlayFabKey})}}), "Data",
      WhileAlive(this, onData), LogErrorAs("GetUserDataRequest - GetChatHistory"));
}

void PlayFabManager::PushMessageToPlayfab(const std::string& targetPlayFabID,
                                          const std::string& playFabAccountID,
                                          const tarvocore::MessageData& message) {
  const Json parameter = Json::Object({{"Message", ToJson(message)},
                                       {"targetPlayfabID", targetPlayFabID},
                                       {"playFabAccountID", playFabAccountID}});
  BackendClient::Current().CallFunction({"addOfflineMessage", parameter}, {},
                                        LogErrorAs("ExecuteCloudScript - SendOfflineMessage"));
}

void PlayFabManager::UploadLastMessages(
    const std::string& friendPlayfabID,
    const std::vector<std::shared_ptr<tarvocore::MessageData>>& messages) {
  // The messages travel as JSON text inside the request, unlike the single message above, which is
  // embedded as a JSON value.
  const Json parameter =
      Json::Object({{"Messages", ToJson(messages).Dump()}, {"FriendPlayfabID", friendPlayfabID}});
  BackendClient::Current().CallFunction({"storeRecentMessages", parameter},
                                        WhileAlive(this, [this](const Json&) { onMessagesUploaded(); }),
                                        LogErrorAs("ExecuteCloudScript - UploadLastMessages"));
}

}  // namespace tarvo
