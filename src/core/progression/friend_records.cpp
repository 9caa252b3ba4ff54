/*
 * Names the fields of friend requests and chats in a player's user data; records already stored
 * use these names, so a renamed field would no longer match them.
 */
#include "core/progression/friend_records.h"

namespace tarvocore {

void FriendRequest::Describe(tarvo::Fields& fields) {
  fields.Optional("PlayFabId", PlayFabId);
  fields.Optional("Username", Username);
}

void MessageData::Describe(tarvo::Fields& fields) {
  fields.Optional("Date", Date);
  fields.Optional("Sender", Sender);
  fields.Optional("IsRead", IsRead);
  fields.Optional("Message", Message);
}

void ChatHistory::Describe(tarvo::Fields& fields) {
  fields.Optional("Index", Index);
  fields.Optional("Messages", Messages);
}

}  // namespace tarvocore
