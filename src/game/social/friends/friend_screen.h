#pragma once

#include <deque>
#include <map>

#include "base/date_time.h"
#include "core/progression/backend_error.h"
#include "core/progression/friend_records.h"
#include "engine/localization/localization.h"
#include "game/shell/screens/tarvo_screen.h"

namespace tarvo {

class Animator;
class ChatBubble;
class FriendsListCell;
class GenericAnimationCallback;
class Image;
class InputField;
class Label;
class RectTransform;
class ScreenKeyboard;
class ScrollView;
class Sprite;

/// The friends overlay: the player's friends and incoming requests, the search for a new friend by name, and
/// the chat with one friend, with date stamps and unread counts. Lines for a friend who is away are stored
/// by the backend and arrive at the friend's next log-in. It takes no options.
class FriendScreen : public TarvoScreen, public ParameterProvider {
 public:
  static constexpr const char* TOOMANYFRIENDSTITLE = "IDS_TARVO_D01_UI_SYSTEM_POPUP_HEADER_TOOMANYFRIENDS";
  static constexpr const char* TOOMANYFRIENDSBODY = "IDS_TARVO_D01_UI_SYSTEM_POPUP_DESC_TOOMANYFRIENDS";
  static constexpr const char* FRIENDREQUESTTITLE = "IDS_TARVO_D01_UI_FRIEND_POPUP_HEADER_FRIENDREQUEST";
  static constexpr const char* FRIENDREQUESTSENT = "IDS_TARVO_D01_UI_FRIEND_POPUP_FRIENDREQUESTSENT";
  static constexpr const char* FRIENDREQUESTFAIL = "IDS_TARVO_D01_UI_FRIEND_POPUP_FRIENDREQUESTFAIL";
  static constexpr const char* CLOSEBUTTON = "IDS_TARVO_D01_UI_SYSTEMS_BTN_CLOSE";
  static constexpr const char* TRY_LATER = "IDS_TARVO_D01_UI_ERROR_TRY_LATER";
  /// A chat keeps its newest lines.
  static constexpr std::size_t MAX_STORED_MESSAGES = 20;
  /// Pixels that the chat rises above the keyboard's top edge, for the bar of suggestions over its keys.
  static constexpr float KEYBOARD_MARGIN_PIXELS = 200;

  void Describe(Fields& fields) override;
  void Unload() override;
  std::optional<std::string> GetParameterValue(const std::string& Param) override;

  /// Slides the screen in, or out and then closes it.
  void ShowScreen(bool show);
  void StartChat(const std::string& chatName, const std::string& playfabID);
  void StopChat();
  void SendChatMessage();
  void OnMessageSubmit(const std::string& message);
  void SearchForFriend();
  void BgCellButtonPressed(FriendsListCell* cell);
  void SetAlpha(FriendsListCell* cell, bool useAlphaA);
  bool ContainsUnreadMessage(const std::string& playfabID) const;
  /// Null for a player without a row.
  FriendsListCell* FriendCell(const std::string& playfabID) const;
  const std::string& ChatPartner() const { return chatPartnerPlayfabID; }

 protected:
  Routine Init(ScreenOptions options) override;
  /// Keeps the chat's field above the on-screen keyboard while it is shown.
  void OnUpdate() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  /// What a refused friend request tells the player.
  static std::string RefusalText(const tarvocore::BackendError& error);
  // The lists
  void SubscribeHandlers();
  void UnsubscribeHandlers();
  void BuildFriendCells();
  void AddFriendCell(const std::string& playfabId);
  /// Each friend's row, and the open chat, under the name last read.
  void ShowFriendsNames();
  void BuildRequestCells();
  void AddRequestCell(const tarvocore::FriendRequest& request);
  void CreateHiddenCell();
  void FriendsChanged();
  void FriendRequestsChanged();
  void UpdateEmptyNotice();
  void UpdateFriendCount();
  void ReorderCells();
  Handle<Label> ShowCaption(Handle<Label> caption, const char* term);
  void HandleOnlineStatusChanged(const std::string& userKey, bool isOnline);
  void OnMainAnimatorStateEnter(int shortNameHash, int tagHash);
  void ClearFriendLists();
  FriendsListCell& MakeCell();

  // The chat
  void DisplayOldMessages();
  void ShowNoHistory();
  void AddDateStamp(DateTime date);
  std::vector<std::shared_ptr<tarvocore::MessageData>> GetMostRecentMessages();
  void GetUnreadMessageCount();
  void ReceivedPrivateMessage(const std::string& sender, const std::string& msg,
                              const std::string& channelName);
  void CreateChatBubble(bool isRight, const tarvocore::MessageData& message);
  void PublishMessage(const std::string& partner, const std::shared_ptr<tarvocore::MessageData>& message,
                      bool publishForBoth);
  void UpdateChatArea();
  void CountAndSendUnreadMessages(const std::string& playfabID, FriendsListCell& cell);
  void UpdateChatHistory();
  void ShowPartnerPresence(bool isOnline);
  /// How far the keyboard reaches into the picture, with room for its suggestions, in canvas units: 0 where
  /// the platform cannot tell.
  float KeyboardHeight(const ScreenKeyboard& keyboard);

  Handle<Node> ChatScreenRoot;
  Handle<Node> FriendScreenRoot;
  Handle<RectTransform> FriendCellsLayout;
  Handle<FriendsListCell> FriendPrefab;
  Handle<Label> TextSeparator;
  Handle<Label> MaxFriends;
  Handle<Label> HeaderText;
  Handle<Label> ChatPartnerName;
  Handle<Label> FriendDisplay;
  std::shared_ptr<Sprite> OnlineSprite;
  std::shared_ptr<Sprite> OfflineSprite;
  Handle<InputField> MessageText;
  Handle<Node> MessageSendButton;
  Handle<Node> MessageNotificationIcon;
  Handle<Label> UnreadMessages;
  Handle<Image> ChatOnlineStatus;
  Handle<Node> FriendParent;
  Handle<Animator> MainAnimator;
  Handle<GenericAnimationCallback> MainAnimatorCallbackHandler;
  float AlphaA = 0.9f;
  float AlphaB = 0.6f;
  Handle<Node> ChatContent;
  Handle<ScrollView> ChatScrollRect;
  Handle<ChatBubble> LeftBubble;
  Handle<ChatBubble> RightBubble;
  Handle<InputField> SearchField;
  Handle<Label> TimeStamp;
  Handle<Node> BackButton;
  Handle<Node> NoFriends;
  Handle<Node> NoChatHistory;
  Handle<Label> NoChatText;
  /// Its lower edge rises over the keyboard.
  Handle<RectTransform> KeyboardAdjuster;

  std::map<std::string, Handle<FriendsListCell>> FriendsRequestButtons;
  std::map<std::string, Handle<FriendsListCell>> FriendCells;
  Handle<Label> RequestText;
  Handle<Label> FriendText;
  Handle<FriendsListCell> AddFriendPrefab;
  std::string chatPartnerPlayfabID;
  std::optional<DateTime> previousDate;
  std::optional<DateTime> stampDate;
  int numConversationsWithUnreadMessages = 0;
  bool amInFriendTab = true;
  bool isClosing = false;
  bool handlersSubscribed = false;
  /// While `KeyboardAdjuster` is raised.
  bool resetKeyboardAdjuster = false;
};

}  // namespace tarvo
