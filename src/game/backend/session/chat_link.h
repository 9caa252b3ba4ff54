#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/event.h"

namespace tarvo {

/// What the session and the player's data ask of the link to the chat, and hear from it: to connect after a
/// log-in, whose presence to follow, a friend request to pass on, and the private messages. The link itself
/// (`PhotonController`, in social) sits above them; it derives from this and fills in `Find`. Players are
/// named by their backend ids. Main thread only.
class ChatLink {
 public:
  using Id = const std::string&;

  /// "\offline <partner> <text>", sent to oneself, is a line for a friend who is not online.
  static constexpr std::string_view OFFLINE_MESSAGE = "\\offline";

  /// The link, made on first use; null while the game quits.
  static ChatLink* Get() { return Find ? Find() : nullptr; }
  static inline ChatLink* (*Find)() = nullptr;

  virtual ~ChatLink() = default;

  /// Sender, text and channel of each message that is no control message, the player's own included.
  Event<Id, const std::string&, const std::string&> OnPrivateMessageReceived;

  /// Starts the link with the session's chat token.
  virtual void Init() = 0;
  /// The link stays down until the next `Init`.
  virtual void Disconnect() = 0;

  /// With `removeFirst` the status of each is reported anew.
  virtual void AddPhotonFriendsList(const std::vector<std::string>& friends, bool removeFirst) = 0;
  virtual void RemovePhotonFriendsList(const std::vector<std::string>& friends) = 0;
  /// Tells the other game of a friend request that the backend has taken.
  virtual void RequestFriend(Id playerPlayFabId) = 0;
};

}  // namespace tarvo
