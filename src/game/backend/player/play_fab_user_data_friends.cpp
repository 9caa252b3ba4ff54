/*
 * Keeps the friends, the friend requests and the chat history up to date. UpdateFriendsList starts
 * two separate requests, and only the one for friends answers the callback. Each answer updates
 * the cached lists and raises its event; new friends are also passed to the chat. Messages the
 * player sends are stored at once and queued in MessagesToSelf, where HandlePrivateMessage later
 * replaces their text as they come back through the chat.
 */
#include "base/strings.h"
#include "game/backend/player/play_fab_user_data.h"
#include "game/backend/player/stored_values.h"
#include "game/backend/session/chat_link.h"
#include "game/backend/session/play_fab_manager.h"

namespace tarvo {

using tarvocore::FriendRequest;

void PlayFabUserData::UpdateFriendsList(PlayFabCallback callback) {
  UpdateFriendRequests();
  UpdateFriends(std::move(callback));
}

void PlayFabUserData::UpdateFriendRequests() {
  using tarvocore::IncomingFriendRequestsPlayFabKey;
  using tarvocore::OutgoingFriendRequestsPlayFabKey;
  using Requests = std::vector<FriendRequest>;

  // Incoming requests are empty until the answer arrives, while outgoing ones stay until a stored
  // list replaces them.
  FriendRequests.clear();
  const auto onData = [this](const tarvocore::UserDataMap& data, const OptionalError&) {
    if (const auto stored = StoredRecord<Requests>(data, IncomingFriendRequestsPlayFabKey)) {
      FriendRequests = *stored;
    }
    if (const auto stored = StoredRecord<Requests>(data, OutgoingFriendRequestsPlayFabKey)) {
      OutgoingFriendRequests = *stored;
    }
    // Raised on errors and missing records too, so listeners learn that the update is over.
    onFriendRequestsChanged();
  };
  PlayFabManager::instance()->GetUserData(
      {}, {IncomingFriendRequestsPlayFabKey, OutgoingFriendRequestsPlayFabKey}, WhileAlive(this, onData));
}

void PlayFabUserData::UpdateFriends(PlayFabCallback callback) {
  using Entries = std::vector<tarvocore::FriendInfo>;

  // An engaged but empty map: until the answer comes FriendIds returns nothing, while FindFriend
  // still works on the earlier FriendData.
  Friends.emplace();
  const auto onFriends = [this, callback](const std::optional<Entries>& entries) {
    // Starts over from empty maps, so of two overlapping requests the later answer replaces the
    // earlier one instead of mixing with it.
    Friends.emplace();
    FriendData.emplace();
    for (const auto& entry : entries.value_or(Entries())) {
      (*Friends)[entry.FriendPlayFabId] = entry;
      // A friend listed twice keeps the name of its first entry.
      if (!FriendData->contains(entry.FriendPlayFabId))
        (*FriendData)[entry.FriendPlayFabId] = {entry.FriendPlayFabId, entry.DisplayName};
    }
    // Sends the ids in Friends, so it has to come after the loop.
    ReconnectFriendsList();
    onFriendsChanged();
    CallIfSet(callback, std::nullopt);
  };
  BackendClient::Current().Fetch<std::optional<Entries>>(
      "GetFriendsList", {}, "Friends", WhileAlive(this, onFriends),
      PlayFabManager::LogErrorAs("GetFriendsList", callback));
}

// Null for a stranger and before the first answer. The pointer leads into FriendData and ends with
// the next answer in UpdateFriends, so it shouldn't be kept.
FriendData* PlayFabUserData::FindFriend(const std::string& playfabId) {
  return FriendData && FriendData->contains(playfabId) ? &FriendData->at(playfabId) : nullptr;
}

std::vector<std::string> PlayFabUserData::FriendIds() const {
  std::vector<std::string> ids;
  if (Friends) {
    for (const auto& [id, entry] : *Friends)
      ids.push_back(id);
  }
  return ids;
}

// Removes the friends from the chat only; the cached maps keep them. The ids come from Friends, so
// call it before that map is replaced.
void PlayFabUserData::ClearFriendsList() const {
  if (const auto chat = ChatLink::Get()) chat->RemovePhotonFriendsList(FriendIds());
}

void PlayFabUserData::ReconnectFriendsList() const {
  if (const auto chat = ChatLink::Get()) chat->AddPhotonFriendsList(FriendIds(), true);
}

bool PlayFabUserData::FriendRequestsContainsUser(std::string_view playfabId) const {
  return SpecifiedFriendRequestListContainsUser(FriendRequests, playfabId);
}

bool PlayFabUserData::OutgoingFriendRequestsContainsUser(std::string_view playfabId) const {
  return SpecifiedFriendRequestListContainsUser(OutgoingFriendRequests, playfabId);
}

bool PlayFabUserData::SpecifiedFriendRequestListContainsUser(const std::vector<FriendRequest>& requests,
                                                             std::string_view playfabId) {
  return std::ranges::count(requests, playfabId, &FriendRequest::PlayFabId) > 0;
}

void PlayFabUserData::AddMessageToChatHistory(const std::string& chatPartner, const std::string& msgSender,
                                              const std::string& msg, int isRead) {
  const auto session = PlayFabManager::instance();
  // Shared, so that a text changed through MessagesToSelf also shows in the history.
  const auto message = std::make_shared<tarvocore::MessageData>(
      tarvocore::MessageData{Time::UtcNow().ToString(), msgSender, isRead, msg});
  const bool isOwn = msgSender == session->PlayFabId;

  std::string partner = chatPartner;
  // Only a line to oneself is one for an absent friend: a friend may well be sent the same words.
  if (isOwn && chatPartner == msgSender && msg.starts_with(ChatLink::OFFLINE_MESSAGE)) {
    // The second piece names the real partner: the keyword followed by "p7 see you" is filed under
    // p7 as "see you". Without a second piece nothing is recorded.
    const std::vector<std::string> pieces = Split(msg, ' ');
    if (pieces.size() < 2) return;
    partner = pieces[1];
    message->Message = TurnPrivateMessageIntoString(pieces);
  }
  session->ChatHistory[partner].Messages.push_back(message);
  // Queued only when the history partner is someone else; a plain note to oneself isn't.
  if (isOwn && partner != msgSender) session->MessagesToSelf.push_back(message);
}

void PlayFabUserData::HandlePrivateMessage(const std::string& sender, const std::string& msg,
                                           const std::string& channelName) {
  const auto session = PlayFabManager::instance();
  if (sender != session->PlayFabId) return AddMessageToChatHistory(sender, sender, msg, 0);
  // With no sent message waiting, a returning one is dropped.
  if (session->MessagesToSelf.empty()) return;

  const bool isOffline = channelName == sender + ":" + sender && msg.starts_with(ChatLink::OFFLINE_MESSAGE);
  // Takes the oldest entry without comparing texts, so it relies on messages coming back in the
  // order they were sent.
  session->MessagesToSelf.front()->Message = isOffline ? TurnPrivateMessageIntoString(Split(msg, ' ')) : msg;
  session->MessagesToSelf.pop_front();
}

std::string PlayFabUserData::TurnPrivateMessageIntoString(const std::vector<std::string>& pieces) {
  constexpr std::size_t HEADER_PIECES = 2;  // The keyword and the partner.
  // A message with nothing after its header gives an empty text.
  if (pieces.size() <= HEADER_PIECES) return {};
  return Join({pieces.begin() + HEADER_PIECES, pieces.end()}, " ");
}

}  // namespace tarvo
