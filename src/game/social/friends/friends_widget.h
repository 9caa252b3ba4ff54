#pragma once

#include "engine/scene/behaviour.h"

namespace tarvo {

class FriendScreen;
class Label;

/// The home screen's friends button: how many friends are online, a badge while requests wait and one with
/// the number of friends whose lines are unread. It opens the friends screen, and closes it again.
class FriendsWidget : public Component {
 public:
  void Describe(Fields& fields) override;

  void Exposed_ToggleFriendScreen();
  /// Friends whose chat holds an unread line; other players' chats do not count.
  static int UnreadMessagesExist();

 protected:
  void Start() override;
  void OnDestroy() override;

 private:
  void AdjustOnlineCount();
  void AdjustRequestCount();
  void UpdateUnreadMessages();
  void AdjustUnreadMessagesBadge(int numUnread);

  Handle<Label> friendCount;
  Handle<Node> RequestsBadge;
  Handle<Node> UnreadMessagesBadge;
  Handle<Label> UnreadMessagesText;
  Handle<FriendScreen> friendsScreenObject;
};

}  // namespace tarvo
