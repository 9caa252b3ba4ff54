#include "game/social/chat/photon_controller.h"

#include "base/log.h"
#include "base/strings.h"
#include "engine/os/device.h"
#include "game/backend/game_data.h"
#include "game/backend/player/play_fab_user_data.h"
#include "game/backend/session/play_fab_manager.h"
#include "game/shell/screens/ui_manager.h"

namespace tarvo {
namespace {

const RegisterComponent<PhotonController> REGISTRATION("PhotonController");

[[maybe_unused]] const bool LINKS_THE_SESSION_TO_THE_CHAT = [] {
  ChatLink::Find = []() -> ChatLink* { return PhotonController::instance().Get(); };
  return true;
}();

constexpr const char* CHANNEL_NAME = "channelA";
constexpr float CONNECT_RETRY_SECONDS = 0.5f;
constexpr float LOGOUT_GRACE_SECONDS = 2;
/// Fresh tokens asked for in a row, each one refused, before the game does without chat.
constexpr int MOST_REFUSED_TOKENS = 3;
constexpr const char* REFUSED_HEADER = "IDS_TARVO_D01_UI_SYSTEM_POPUP_HEADER_CHATREFUSED";
constexpr const char* REFUSED_TEXT = "IDS_TARVO_D01_UI_SYSTEM_POPUP_DESC_CHATREFUSED";
constexpr const char* OK_BUTTON = "IDS_TARVO_D01_UI_SYSTEMS_BTN_OK";

}  // namespace

void PhotonController::Init() {
  StopAllRoutines();
  connectionStatus = PhotonConnectionStatus::NotConnected;
  ignoreSelfMessaging = true;
  refusedTokens = 0;
  isRenewingToken = false;
  ClearPendingNotifications();
  Connect();
  StartRoutine(ReadControlTexts());
}

/// The answers are built once the challenge's text is final. Otherwise two games would disagree on them
/// whenever only one had its title data before the chat token.
Routine PhotonController::ReadControlTexts() {
  const auto buildAnswers = [this] {
    ACCEPT_MATCH_REQUEST_MESSAGE = MATCH_REQUEST_MESSAGE + " accept";
    CANCEL_MATCH_REQUEST_MESSAGE = MATCH_REQUEST_MESSAGE + " cancel";
    DECLINE_MATCH_REQUEST_MESSAGE = MATCH_REQUEST_MESSAGE + " decline";
  };
  buildAnswers();
  co_await Until([] { return PlayFabManager::instance()->IsTitleDataLoaded(); });
  const tarvocore::GameplayConstants& constants = GameData::Gameplay();
  if (!constants.MatchRequestMessage.empty()) MATCH_REQUEST_MESSAGE = constants.MatchRequestMessage;
  if (!constants.FriendRequestMessage.empty()) FRIEND_REQUEST_MESSAGE = constants.FriendRequestMessage;
  buildAnswers();
}

void PhotonController::Connect() {
  const bool isInUse = chatClient && connectionStatus == PhotonConnectionStatus::Connected;
  if (isInUse || !PlayFabUserData::instance()->UserAccountInfo) {
    StartRoutine(ConnectLater());
    return;
  }
  const auto session = PlayFabManager::instance();
  // No copy of what the last connection sent will come, and the next copy must not be taken for one.
  session->MessagesToSelf.clear();
  ChatListener& listener = *this;
  chatClient = std::make_unique<ChatConnection>(listener, session->PlayFabId, session->PhotonAuthentication);
  connectionStatus = PhotonConnectionStatus::Connected;
}

Routine PhotonController::ConnectLater() {
  co_await Seconds(CONNECT_RETRY_SECONDS);
  Connect();
}

void PhotonController::Disconnect() {
  StopAllRoutines();
  chatClient.reset();  // Its list of friends ends with it.
  ForgetPresence();
}

void PhotonController::ForgetPresence() {
  // Without the link nobody's presence is known, and a friend who left meanwhile would look online for good.
  // The next link reports it anew.
  const auto player = PlayFabUserData::instance();
  if (!player || !player->FriendData) return;
  std::vector<std::string> wentOffline;
  for (auto& [id, entry] : *player->FriendData) {
    if (std::exchange(entry.IsOnline, false)) wentOffline.push_back(id);
  }
  // Only now, since a listener may read the friends anew.
  for (const std::string& id : wentOffline)
    onOnlineStatusChanged(id, false);
}

void PhotonController::Update() {
  if (!chatClient) return;
  if (connectionStatus == PhotonConnectionStatus::Disconnected && !isRenewingToken &&
      !UIManager::instance()->IsInGameplayOrMatchmaking()) {
    Connect();
  }
  chatClient->Service();
}

void PhotonController::OnConnected() {
  refusedTokens = 0;
  chatClient->SetOnlineStatus(ChatConnection::STATUS_ONLINE);
  chatClient->Subscribe({CHANNEL_NAME});
}

void PhotonController::OnDisconnected() {
  connectionStatus = PhotonConnectionStatus::Disconnected;
  ForgetPresence();
  if (chatClient && chatClient->WasRefused()) RenewToken();
}

void PhotonController::RenewToken() {
  if (++refusedTokens > MOST_REFUSED_TOKENS) return GiveUp();
  isRenewingToken = true;
  PlayFabManager::instance()->FetchChatToken(WhileAlive(this, [this](bool isIssued) {
    isRenewingToken = false;
    if (!isIssued) GiveUp();
  }));
}

void PhotonController::GiveUp() {
  Log::Warning("Tarvo.PhotonController.GiveUp. The chat refused {} tokens in a row", MOST_REFUSED_TOKENS);
  chatClient.reset();  // The link stays down until the next log-in.
  StartRoutine(TellThatChatIsDown());
}

Routine PhotonController::TellThatChatIsDown() {
  // Not over a match: the refusal may come in after the player has begun one.
  co_await Until([] { return !UIManager::instance()->IsInGameplayOrMatchmaking(); });
  UIManager::instance()->ShowMessagePopup(UIManager::TranslateTerm(REFUSED_HEADER),
                                          UIManager::TranslateTerm(REFUSED_TEXT),
                                          UIManager::TranslateTerm(OK_BUTTON));
}

void PhotonController::OnSubscribed(const std::vector<std::string>& channels, const std::vector<bool>&) {
  StartRoutine(LogOutOtherDevices());
  Log::Info("OnSubscribed: {}", Join(channels, ", "));
  PlayFabUserData::instance()->UpdateFriends();
  PlayFabManager::instance()->GetChatHistory();
}

Routine PhotonController::LogOutOtherDevices() {
  SendPrivateMessage(PlayFabManager::instance()->PlayFabId,
                     fmt::format("{}:{}", LOGOUT_OTHER_DEVICES_MESSAGE, Device::UniqueIdentifier()));
  co_await Seconds(LOGOUT_GRACE_SECONDS);
  ignoreSelfMessaging = false;
}

void PhotonController::AddPhotonFriendsList(const std::vector<std::string>& friends, bool removeFirst) {
  if (!chatClient || friends.empty()) return;
  if (removeFirst) RemovePhotonFriendsList(friends);
  if (!chatClient->AddFriends(friends)) Log::Info("Add Friends call failed");
}

void PhotonController::RemovePhotonFriendsList(const std::vector<std::string>& friends) {
  if (!chatClient || friends.empty()) return;
  if (!chatClient->RemoveFriends(friends)) Log::Info("Remove Friends call failed");
}

void PhotonController::OnStatusUpdate(Id user, int status) {
  const bool isOnline = status == ChatConnection::STATUS_ONLINE;
  Log::Info("OnStatusUpdate {} {}", user, isOnline ? "True" : "False");
  const auto player = PlayFabUserData::instance();
  if (!player->FriendData) return Log::Info("Friend Data not yet set");
  FriendData* entry = player->FindFriend(user);
  if (!entry) return Log::Info("UNKNOWN FRIEND");
  entry->IsOnline = isOnline;
  onOnlineStatusChanged(user, isOnline);
}

int PhotonController::GetCurrentOnlineUsers() {
  const auto& friends = PlayFabUserData::instance()->FriendData;
  if (!friends) return 0;
  return static_cast<int>(
      std::ranges::count_if(*friends, [](const auto& entry) { return entry.second.IsOnline; }));
}

}  // namespace tarvo
