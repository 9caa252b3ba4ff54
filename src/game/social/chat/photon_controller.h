#pragma once

#include <map>

#include "core/progression/chat_texts.h"
#include "game/backend/session/chat_link.h"
#include "game/shell/singleton.h"
#include "services/chat_connection.h"

namespace tarvo {

struct NotificationData;

enum class PhotonConnectionStatus : std::uint8_t { NotConnected, Connected, Disconnected };

/// The game's one link to the chat: who is online, private messages, and the control messages by which two
/// games tell each other of friend requests and challenges. It connects after each log-in and again whenever
/// the link is lost. Players are named by their backend ids.
class PhotonController : public LazySingleton<PhotonController>, public ChatLink, private ChatListener {
 public:
  static constexpr std::string_view LOGOUT_OTHER_DEVICES_MESSAGE = "\\logoutallothers";
  static constexpr std::string_view REMOVE_FRIEND_MESSAGE = tarvocore::REMOVE_FRIEND_CHAT_TEXT;

  /// A friend, and whether they are online.
  Event<Id, bool> onOnlineStatusChanged;

  // The link

  void Init() override;
  void Connect();
  void Disconnect() override;

  /// `Connected` from the moment a connection is asked for.
  PhotonConnectionStatus ConnectionStatus() const { return connectionStatus; }
  /// The chat has accepted the player.
  bool CanChat() const { return chatClient && chatClient->IsConnected(); }

  // Presence

  void AddPhotonFriendsList(const std::vector<std::string>& friends, bool removeFirst) override;
  void RemovePhotonFriendsList(const std::vector<std::string>& friends) override;
  static int GetCurrentOnlineUsers();

  // Messages

  /// A chat text also goes into the history. False when nothing was sent, nor recorded.
  bool SendPrivateMessage(Id userName, const std::string& text);
  void RequestFriend(Id playerPlayFabId) override {
    SendPrivateMessage(playerPlayFabId, FRIEND_REQUEST_MESSAGE);
  }
  void SendRemoveFriendUpdate(Id playfabId) {
    SendPrivateMessage(playfabId, std::string(REMOVE_FRIEND_MESSAGE));
  }

  bool IsMatchRequest(std::string_view message) const { return message == MATCH_REQUEST_MESSAGE; }
  bool IsAcceptMatch(std::string_view message) const { return message == ACCEPT_MATCH_REQUEST_MESSAGE; }
  bool IsCanceledMatch(std::string_view message) const { return message == CANCEL_MATCH_REQUEST_MESSAGE; }
  bool IsDeclinedMatch(std::string_view message) const { return message == DECLINE_MATCH_REQUEST_MESSAGE; }
  bool IsFriendRequest(std::string_view message) const { return message == FRIEND_REQUEST_MESSAGE; }
  static bool IsRemoveFriend(std::string_view message) { return message == REMOVE_FRIEND_MESSAGE; }
  /// By its text, another device's. Only the player's own account may send one.
  static bool IsLogoutRequest(std::string_view message);

  // Challenges. The player has one in progress at a time; those of others wait as notifications.

  void SendMatchRequest(Id challengedPlayerPlayFabId, const std::string& challengedPlayerDisplayName);
  void CancelMatchRequest(Id challenged) { SendPrivateMessage(challenged, CANCEL_MATCH_REQUEST_MESSAGE); }
  /// Enters the match, and declines every other challenge.
  void AcceptMatchRequest(Id challengerPlayFabId);
  void DeclineMatchRequest(Id challenger) { SendPrivateMessage(challenger, DECLINE_MATCH_REQUEST_MESSAGE); }
  void ClearPendingNotifications();
  void EnterMatch(Id challenger, Id challenged, const std::string& displayName);

  /// These handle what the other player has sent.
  void TriggerMatchRequestNotification(Id playFabId);
  void ProcessReceivedMatchRequest(Id playFabId) { TriggerMatchRequestNotification(playFabId); }
  void ProcessAcceptMatchRequest(Id playFabId);
  void ProcessDeclinedMatchRequest(Id playFabId);

 private:
  void Update() override;
  void OnAppQuit() override { Disconnect(); }

  void OnConnected() override;
  void OnDisconnected() override;
  void OnSubscribed(const std::vector<std::string>& channels, const std::vector<bool>& results) override;
  void OnPrivateMessage(Id sender, const std::string& message, const std::string& channelName) override;
  void OnStatusUpdate(Id user, int status) override;

  Routine ConnectLater();
  /// After a refusal: a fresh token, or, after too many, no chat until the next log-in.
  void RenewToken();
  void GiveUp();
  Routine TellThatChatIsDown();
  void ForgetPresence();
  Routine ReadControlTexts();
  Routine LogOutOtherDevices();
  static Routine QuitForOtherDevice();
  bool IsChatText(std::string_view message) const;
  /// False while another is in progress.
  bool BeginChallenge(Id challenged);
  const std::string& PendingOpponent();
  void ForgetPendingOpponent();

  /// Title data may replace these two.
  std::string FRIEND_REQUEST_MESSAGE{tarvocore::FRIEND_REQUEST_CHAT_TEXT};
  std::string MATCH_REQUEST_MESSAGE{tarvocore::CHALLENGE_CHAT_TEXT};
  std::string ACCEPT_MATCH_REQUEST_MESSAGE;
  std::string CANCEL_MATCH_REQUEST_MESSAGE;
  std::string DECLINE_MATCH_REQUEST_MESSAGE;

  /// The friend whom the player has challenged, or whose challenge the player has accepted.
  std::string pendingChallengedPlayerPlayFabId;
  std::string pendingChallengedPlayerDisplayName;
  bool hasAcceptedChallenge = false;
  std::map<std::string, std::shared_ptr<NotificationData>> pendingChallengeNotifications;

  std::unique_ptr<ChatConnection> chatClient;
  PhotonConnectionStatus connectionStatus = PhotonConnectionStatus::NotConnected;
  /// Tokens turned away since the last connection that was let in.
  int refusedTokens = 0;
  bool isRenewingToken = false;
  /// Two devices that log in at the same moment must not both quit.
  bool ignoreSelfMessaging = true;
};

}  // namespace tarvo
