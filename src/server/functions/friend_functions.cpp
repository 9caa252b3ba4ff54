// Friend requests and the stored chat between friends.

#include <algorithm>

#include "core/progression/backend_keys.h"
#include "core/progression/friend_records.h"
#include "server/functions/cloud_functions.h"

namespace tarvo::functions {
namespace {

using namespace tarvocore;
using enum BackendErrorCode;
using RequestList = std::vector<FriendRequest>;

constexpr std::string_view INCOMING = IncomingFriendRequestsPlayFabKey;
constexpr std::string_view OUTGOING = OutgoingFriendRequestsPlayFabKey;
// Applies to each list by itself, so a player may have 100 requests coming in and 100 going out.
constexpr std::size_t MAX_PENDING_REQUESTS = 100;
constexpr std::size_t MAX_STORED_MESSAGES = 50;
// This limit and the next count bytes, not characters.
constexpr std::size_t MAX_MESSAGE_BYTES = 1024;
constexpr std::size_t MAX_DATE_BYTES = 64;

Player OtherPlayer(const Call& call) {
  const Player other = call.Find(call.Args.Text("FriendPlayFabId"));
  RefuseUnless(other.Id() != call.Caller.Id(), InvalidParams, "That is the caller's own id");
  return other;
}

// Asking twice changes nothing. The duplicate is looked for before the limit, so repeating a
// request is not refused when the list is full.
void AddToList(Player& owner, std::string_view key, const Player& other) {
  auto list = owner.Load<RequestList>(DataScope::User, key);
  if (std::ranges::count(list, other.Id(), &FriendRequest::PlayFabId) > 0) return;
  RefuseUnless(list.size() < MAX_PENDING_REQUESTS, NotAllowed, "Too many friend requests are waiting");
  list.push_back({other.Id(), other.DisplayName()});
  owner.Save(DataScope::User, key, list);
}

// Saves only when an entry was removed, and tells whether one was.
bool RemoveFromList(Player& owner, std::string_view key, const Player& other) {
  auto list = owner.Load<RequestList>(DataScope::User, key);
  const bool wasListed =
      std::erase_if(list, [&](const FriendRequest& entry) { return entry.PlayFabId == other.Id(); });
  if (wasListed) owner.Save(DataScope::User, key, list);
  return wasListed;
}

/// Whether there was such a request.
bool DropRequest(Player& sender, Player& addressee) {
  // A request is recorded twice, in the sender's outgoing list and the addressee's incoming one,
  // and both must go. The addressee's list decides the answer.
  RemoveFromList(sender, OUTGOING, addressee);
  return RemoveFromList(addressee, INCOMING, sender);
}

bool HasRoomForFriend(const Call& call, const Player& player) {
  return std::ssize(player.Friends()) < call.Title.Battle->Gameplay.MaxNumFriends;
}

// Makes friends only if the sender has a request waiting with the caller. RequestFriend relies on
// the false answer to know that it must file a new request.
bool TryAccept(Call& call, Player& sender) {
  // Comes before the request is dropped, so a full list on either side leaves the request waiting
  // for a later try.
  if (!HasRoomForFriend(call, call.Caller) || !HasRoomForFriend(call, sender)) return false;
  if (!DropRequest(sender, call.Caller)) return false;
  // Each may have asked the other, for instance while one list was full. The opposite request
  // would otherwise remain between two friends.
  DropRequest(call.Caller, sender);
  call.Caller.Befriend(sender.Id());
  return true;
}

// Loads the whole map of chats, lets the caller edit it and writes it back. If the change throws,
// nothing is saved.
template <class Change>
void ChangeChats(Player& owner, Change change) {
  auto chats = owner.Load<ChatHistoryMap>(DataScope::User, ChatHistoryPlayFabKey);
  change(chats);
  owner.Save(DataScope::User, ChatHistoryPlayFabKey, chats);
}

void AppendMessage(ChatHistory& chat, const MessageData& message) {
  RefuseUnless(message.Message.size() <= MAX_MESSAGE_BYTES && message.Date.size() <= MAX_DATE_BYTES,
               InvalidParams, "The message is too long");
  chat.Messages.push_back(std::make_shared<MessageData>(message));
  // The oldest message makes way: adding the 51st drops the first.
  if (chat.Messages.size() > MAX_STORED_MESSAGES) chat.Messages.erase(chat.Messages.begin());
}

}  // namespace

Json RequestFriend(Call& call) {
  Player other = OtherPlayer(call);
  RefuseUnless(!call.Caller.IsFriendOf(other.Id()), NotAllowed, "You are friends already");
  // Only the caller's full list is refused here. If the other player's is full, TryAccept answers
  // false and the request is filed to wait.
  RefuseUnless(HasRoomForFriend(call, call.Caller), NotAllowed, "Your friend list is full");
  // When the other player has already asked, the two become friends at once and no new request is
  // filed.
  if (!TryAccept(call, other)) {
    AddToList(call.Caller, OUTGOING, other);
    AddToList(other, INCOMING, call.Caller);
  }
  return {};
}

Json AcceptFriendRequest(Call& call) {
  Player other = OtherPlayer(call);
  // False covers both a missing request and a full friend list on either side.
  return Json::Object({{"accepted", TryAccept(call, other)}});
}

Json RejectFriendRequest(Call& call) {
  Player other = OtherPlayer(call);
  // The caller is the addressee here, and the sender in CancelFriendRequest; swapping the two
  // would drop the request in the opposite direction.
  return Json::Object({{"processed", DropRequest(other, call.Caller)}});
}

Json CancelFriendRequest(Call& call) {
  Player other = OtherPlayer(call);
  DropRequest(call.Caller, other);
  return {};
}

Json RemoveFriend(Call& call) {
  Player other = OtherPlayer(call);
  // Ending a friendship that does not exist succeeds quietly, so the call can be repeated.
  if (!call.Caller.IsFriendOf(other.Id())) return {};
  call.Caller.Unfriend(other.Id());
  if (call.Server.OnFriendshipEnded) call.Server.OnFriendshipEnded(call.Caller.Id(), other.Id());
  // Each player stores a copy of the chat under the other's id, so both copies have to be erased.
  ChangeChats(call.Caller, [&](ChatHistoryMap& chats) { chats.erase(other.Id()); });
  ChangeChats(other, [&](ChatHistoryMap& chats) { chats.erase(call.Caller.Id()); });
  return {};
}

// Adds one message to one player's copy of a chat. The owner is the player whose copy grows and
// the partner is the key within it: when A writes to B, owner B with partner A puts the message in
// B's copy.
Json AddOfflineMessage(Call& call) {
  const auto message = call.Args.Get<MessageData>("Message");
  const std::string ownerId = call.Args.Text("playFabAccountID");
  const std::string partnerId = call.Args.Text("targetPlayfabID");
  const std::string& callerId = call.Caller.Id();
  RefuseUnless(message.Sender == callerId, NotAllowed, "Only the sender can store a message");
  // One of the two ids must be the caller and the other a friend, in either order, so no one can
  // write into a chat between two other players.
  RefuseUnless((ownerId == callerId && call.Caller.IsFriendOf(partnerId)) ||
                   (partnerId == callerId && call.Caller.IsFriendOf(ownerId)),
               NotAllowed, "Messages are stored only between the caller and a friend");

  Player owner = call.Find(ownerId);
  // Indexing the map starts an empty chat when this is the first message.
  ChangeChats(owner, [&](ChatHistoryMap& chats) { AppendMessage(chats[partnerId], message); });
  return {};
}

Json StoreRecentMessages(Call& call) {
  const std::string partnerId = call.Args.Text("FriendPlayfabID");
  RefuseUnless(call.Caller.IsFriendOf(partnerId), NotAllowed, "Messages are stored only with a friend");
  // The new chat is built in full before anything is stored, so a bad message leaves the old one
  // as it was.
  ChatHistory chat;
  for (const MessageData& message :
       FromJson<std::vector<MessageData>>(Json::Parse(call.Args.Text("Messages")))) {
    RefuseUnless(message.Sender == partnerId || message.Sender == call.Caller.Id(), InvalidParams,
                 "A message is from somebody else");
    // Of a longer list only the last 50 remain, so the messages must come oldest first.
    AppendMessage(chat, message);
  }
  // Replaces the caller's copy outright and does not merge with it. The friend's copy is not
  // touched.
  ChangeChats(call.Caller, [&](ChatHistoryMap& chats) { chats[partnerId] = chat; });
  return {};
}

}  // namespace tarvo::functions
