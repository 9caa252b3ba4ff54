#pragma once

// Friend requests and chat history, as they are stored in a player's user data.

#include "base/fields.h"

namespace tarvocore {

struct FriendRequest {
  /// The other player.
  std::string PlayFabId;
  std::string Username;

  void Describe(tarvo::Fields& fields);
};

struct MessageData {
  std::string Date;
  std::string Sender;
  /// 1 or 0.
  int IsRead = 0;
  std::string Message;

  void Describe(tarvo::Fields& fields);
};

/// The chat with one partner, oldest first. The game tells messages apart by identity.
struct ChatHistory {
  int Index = 0;
  std::vector<std::shared_ptr<MessageData>> Messages;

  void Describe(tarvo::Fields& fields);
};

/// Partner id to chat.
using ChatHistoryMap = std::map<std::string, ChatHistory>;

}  // namespace tarvocore
