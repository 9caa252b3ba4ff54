#include "game/backend/session/play_fab_manager.h"

namespace tarvo {

void PlayFabManager::GetChatHistory() {
  const auto onData = [this](const tarvocore::UserDataMap& data) {
    const auto stored = data.find(tarvocore::ChatHistoryPlayFabKey);
    if (stored == data.end()) return;
    try {
      ChatHistory = FromJson<tarvocore::ChatHistoryMap>(Json::Parse(stored->second.Value));
    } catch (const JsonError&) {
      ChatHistory.clear();
    }
    onChatHistoryReceived();
  };
  BackendClient::Current().Fetch<tarvocore::UserDataMap>(
      "GetUserData", Json::Object({{"Keys", Json::Array({tarvocore::ChatHistoryPlayFabKey})}}), "Data",
      WhileAlive(this, onData), LogErrorAs("GetUserDataRequest - GetChatHistory"));
}

}  // namespace tarvo
