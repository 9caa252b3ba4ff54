// The chat with one friend: its history with date stamps, sending, receiving and the unread counts.

#include "base/log.h"
#include "base/strings.h"
#include "engine/render/sprite.h"
#include "engine/text/label.h"
#include "engine/time/time.h"
#include "engine/ui/controls/input_field.h"
#include "engine/ui/controls/scroll_view.h"
#include "engine/ui/image.h"
#include "engine/ui/layout/layout.h"
#include "game/backend/player/play_fab_user_data.h"
#include "game/backend/session/play_fab_manager.h"
#include "game/shell/screens/ui_manager.h"
#include "game/social/chat/photon_controller.h"
#include "game/social/friends/chat_bubble.h"
#include "game/social/friends/friend_screen.h"
#include "game/social/friends/friends_list_cell.h"

namespace tarvo {
namespace {

using tarvocore::MessageData;

constexpr const char* CHAT_HEADER = "IDS_TARVO_D01_UI_FRIEND_CHAT_HEADER";
constexpr const char* NO_CHAT = "IDS_TARVO_D01_UI_SYSTEM_POPUP_DESC_NOCHAT";
constexpr const char* DATE_FORMAT = "IDS_TARVO_D01_UI_FRIEND_CHAT_DATE";

const std::string& OwnId() {
  return PlayFabManager::instance()->PlayFabId;
}

// A player who is not among the friends counts as offline, which sends SendChatMessage down its
// stored route.
bool IsFriendOnline(const std::string& playfabId) {
  const FriendData* entry = PlayFabUserData::instance()->FindFriend(playfabId);
  return entry && entry->IsOnline;
}

// Looks up without creating an entry, so null means that no conversation is held for this player.
// The pointer leads into the session's own map: changes made through it change the stored history.
tarvocore::ChatHistory* HistoryOf(const std::string& partner) {
  auto& histories = PlayFabManager::instance()->ChatHistory;
  const auto found = histories.find(partner);
  return found == histories.end() ? nullptr : &found->second;
}

/// The other player of a private channel, which names both; the player's own id for a line to oneself.
std::string PartnerOfChannel(const std::string& channel) {
  const std::vector<std::string> ids = Split(channel, ':');
  // For the player A, the channel A:B gives B, B:A gives B as well, and A:A gives A. Any other
  // number of parts gives an empty id, which the caller discards.
  if (ids.size() != 2) return {};
  return ids[0] == OwnId() ? ids[1] : ids[0];
}

// Compares calendar days, not elapsed time: 23:59 and 00:01 two minutes later are different days.
bool SameDay(DateTime first, DateTime second) {
  const DateTime::Parts a = first.ToParts();
  const DateTime::Parts b = second.ToParts();
  return a.Year == b.Year && a.Month == b.Month && a.Day == b.Day;
}

}  // namespace

void FriendScreen::StartChat(const std::string& chatName, const std::string& playfabID) {
  ChatScreenRoot->SetActive(true);
  FriendScreenRoot->SetActive(false);
  // Hidden before DisplayOldMessages, which shows it again when there is no history.
  NoChatHistory->SetActive(false);
  HeaderText->SetTerm(CHAT_HEADER);
  // The name is a player's own text, so it is shown literally and not read as markup.
  ChatPartnerName->SetMarkup(false);
  ChatPartnerName->SetText(chatName);
  // Set before DisplayOldMessages, which takes the partner from this field, as do the trimming and
  // the bubbles' avatars.
  chatPartnerPlayfabID = playfabID;
  DisplayOldMessages();
  ShowPartnerPresence(IsFriendOnline(playfabID));
  GetMostRecentMessages();
  BackButton->SetActive(false);
}

void FriendScreen::StopChat() {
  // The upload needs the partner's id and the trimmed history, so it comes before the id is
  // cleared below.
  PlayFabManager::instance()->UploadLastMessages(chatPartnerPlayfabID, GetMostRecentMessages());
  if (FriendsListCell* cell = FriendCell(chatPartnerPlayfabID)) {
    cell->SetUnreadMessages(0);
    cell->SetLastMessage();
  }
  chatPartnerPlayfabID.clear();
  MessageText->SetText("");
  ChatContent->DestroyChildren();
  BackButton->SetActive(true);
  FriendScreenRoot->SetActive(true);
  ChatScreenRoot->SetActive(false);
  GetUnreadMessageCount();
}

void FriendScreen::DisplayOldMessages() {
  const tarvocore::ChatHistory* history = HistoryOf(chatPartnerPlayfabID);
  if (!history || history->Messages.empty()) {
    ShowNoHistory();
  } else {
    for (const auto& message : history->Messages) {
      // A date that cannot be read gets no stamp; its line still shows.
      const auto date = DateTime::Parse(message->Date);
      // Stamps go in only where the day changes: with no earlier stamp, lines from the 3rd, the
      // 3rd and the 4th get two stamps, before the first and the third.
      if (date && (!previousDate || !SameDay(*date, *previousDate))) AddDateStamp(*date);
      CreateChatBubble(message->Sender == OwnId(), *message);
      message->IsRead = 1;
    }
  }
  // Called for its trimming alone. The bubbles are already made, so a history of 25 lines shows 25
  // and keeps 20.
  GetMostRecentMessages();
  // Counts after the loop has marked the lines read, so this chat no longer adds to the total.
  GetUnreadMessageCount();
  UpdateChatArea();
}

void FriendScreen::ShowNoHistory() {
  NoChatHistory->SetActive(true);
  NoChatText->SetText(UIManager::TranslateTerm(NO_CHAT, this));
}

void FriendScreen::AddDateStamp(DateTime date) {
  Label& stamp = Instantiate(TimeStamp, ChatContent);
  stamp.GetNode().SetActive(true);
  // TranslateTerm calls back into GetParameterValue for the day, month and year, which reads
  // stampDate; it is set just for that call.
  stampDate = date;
  stamp.SetText(UIManager::TranslateTerm(DATE_FORMAT, this));
  stampDate.reset();
  previousDate = date;
}

// Trims the stored history itself, oldest lines first: of 23 lines the first 3 are erased. The
// returned vector is a copy, but it shares its messages with the history, so a later change of
// IsRead shows in both.
std::vector<std::shared_ptr<MessageData>> FriendScreen::GetMostRecentMessages() {
  tarvocore::ChatHistory* history = HistoryOf(chatPartnerPlayfabID);
  if (!history) {
    Log::Info("Null ChatHistory");
    return {};
  }
  auto& messages = history->Messages;
  if (messages.size() > MAX_STORED_MESSAGES) {
    messages.erase(messages.begin(), messages.end() - static_cast<std::ptrdiff_t>(MAX_STORED_MESSAGES));
  }
  return messages;
}

// Counts conversations, not lines: one friend with 5 unread lines and another with 1 make 2.
void FriendScreen::GetUnreadMessageCount() {
  numConversationsWithUnreadMessages = 0;
  for (const auto& [partner, history] : PlayFabManager::instance()->ChatHistory) {
    if (ContainsUnreadMessage(partner)) ++numConversationsWithUnreadMessages;
  }
  MessageNotificationIcon->SetActive(numConversationsWithUnreadMessages > 0);
  UnreadMessages->SetText(std::to_string(numConversationsWithUnreadMessages));
}

bool FriendScreen::ContainsUnreadMessage(const std::string& playfabID) const {
  const tarvocore::ChatHistory* history = HistoryOf(playfabID);
  return history &&
         std::ranges::any_of(history->Messages, [](const auto& message) { return message->IsRead == 0; });
}

void FriendScreen::OnMessageSubmit(const std::string& /*message*/) {
  // Leaving the field by cancelling also ends the input, and must not send the text.
  if (!MessageText->WasCanceled()) SendChatMessage();
}

void FriendScreen::SendChatMessage() {
  const std::string text = MessageText->Text();
  if (text.empty() || chatPartnerPlayfabID.empty()) return;
  NoChatHistory->SetActive(false);
  // Makes an empty history for a first line and leaves an existing one untouched.
  PlayFabManager::instance()->ChatHistory.try_emplace(chatPartnerPlayfabID);
  const auto chat = PhotonController::instance();
  if (IsFriendOnline(chatPartnerPlayfabID)) {
    chat->SendPrivateMessage(chatPartnerPlayfabID, text);
  } else {
    // For an absent friend the line goes to the player's own id, as marker, friend's id and text
    // parted by spaces. ReceivedPrivateMessage takes it apart again and relies on this order.
    chat->SendPrivateMessage(
        OwnId(), fmt::format("{} {} {}", PhotonController::OFFLINE_MESSAGE, chatPartnerPlayfabID, text));
  }
  MessageText->SetText("");
}

void FriendScreen::ReceivedPrivateMessage(const std::string& sender, const std::string& msg,
                                          const std::string& channelName) {
  NoChatHistory->SetActive(false);
  const bool isOwn = sender == OwnId();
  // The player's own copy names its addressee only through the channel: a line to oneself is one for an
  // absent friend, whose id comes first in its text.
  const std::string addressee = isOwn ? PartnerOfChannel(channelName) : sender;
  // Of the lines to oneself only those with the marker count. Split at spaces, the second piece is
  // the absent friend's id; a line without one is dropped, as it has no conversation to go to.
  if (isOwn && addressee == OwnId()) {
    if (!msg.starts_with(PhotonController::OFFLINE_MESSAGE)) return;
    const std::vector<std::string> pieces = Split(msg, ' ');
    if (pieces.size() < 2 || pieces[1].empty()) return;
    auto message = std::make_shared<MessageData>(MessageData{
        Time::UtcNow().ToString(), sender, 0, PlayFabUserData::TurnPrivateMessageIntoString(pieces)});
    PublishMessage(pieces[1], message, true);
    return;
  }
  if (addressee.empty()) return;
  auto message = std::make_shared<MessageData>(MessageData{Time::UtcNow().ToString(), sender, 0, msg});
  // Own lines are pushed for both players, a friend's line is not pushed here, so each line is
  // pushed from the sender's side only.
  PublishMessage(addressee, message, isOwn);
  if (FriendsListCell* cell = FriendCell(addressee)) {
    // Runs after PublishMessage, which has marked the open chat's lines read, so its row does not
    // count them as unread.
    CountAndSendUnreadMessages(addressee, *cell);
    cell->SetLastMessage();
  }
  GetUnreadMessageCount();
}

void FriendScreen::PublishMessage(const std::string& partner, const std::shared_ptr<MessageData>& message,
                                  bool publishForBoth) {
  if (publishForBoth) {
    const auto session = PlayFabManager::instance();
    session->PushMessageToPlayfab(OwnId(), partner, *message);
    // The flag changes between the two pushes: the first carries IsRead 0, the second 1. Their
    // order decides which copy counts as unread.
    message->IsRead = 1;
    session->PushMessageToPlayfab(partner, OwnId(), *message);
  }
  // A line for another conversation gets no bubble; it shows only in the row and the unread
  // counts.
  if (partner == chatPartnerPlayfabID) {
    CreateChatBubble(message->Sender == OwnId(), *message);
    // The open chat's lines are read as they come.
    if (tarvocore::ChatHistory* history = HistoryOf(partner)) {
      for (const auto& stored : history->Messages)
        stored->IsRead = 1;
    }
  }
  UpdateChatArea();
}

void FriendScreen::CreateChatBubble(bool isRight, const MessageData& message) {
  ChatBubble& bubble = Instantiate(isRight ? RightBubble : LeftBubble, ChatContent);
  bubble.GetNode().SetActive(true);
  if (!isRight) {
    // A partner who has just left the friends has no row, and so no avatar.
    const FriendsListCell* cell = FriendCell(chatPartnerPlayfabID);
    // The sprite has to be set before LoadAvatar is called. Own bubbles, on the right, skip both
    // steps.
    bubble.SpriteToUse = cell ? cell->Avatar() : nullptr;
    bubble.LoadAvatar();
  }
  bubble.SetMessage(message.Message);
}

void FriendScreen::UpdateChatArea() {
  // The layout is rebuilt first, so that the scroll position applies to a height that includes the
  // new bubbles.
  Layout::Rebuild(*ChatContent);
  ChatScrollRect->SetVerticalPosition(0);
}

void FriendScreen::CountAndSendUnreadMessages(const std::string& playfabID, FriendsListCell& cell) {
  const tarvocore::ChatHistory* history = HistoryOf(playfabID);
  // Without a history the row keeps the count it has.
  if (!history) return;
  cell.SetUnreadMessages(static_cast<int>(
      std::ranges::count_if(history->Messages, [](const auto& message) { return message->IsRead == 0; })));
}

// Refreshes the rows once histories arrive. A partner without a row is skipped here, yet still
// counts in the total, which goes through every history.
void FriendScreen::UpdateChatHistory() {
  for (const auto& [partner, history] : PlayFabManager::instance()->ChatHistory) {
    if (FriendsListCell* cell = FriendCell(partner)) {
      cell->SetLastMessage();
      CountAndSendUnreadMessages(partner, *cell);
    }
  }
  GetUnreadMessageCount();
}

}  // namespace tarvo
