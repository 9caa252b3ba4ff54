#pragma once

#include "core/data/pvp_rank.h"
#include "core/progression/backend_api.h"
#include "engine/scene/behaviour.h"

namespace tarvo {

class Button;
class Font;
class FriendScreen;
class Image;
class Label;
class Sprite;

/// One row of the friends list: a friend or an incoming request, with avatar, rank, presence, the last line
/// and an unread badge. The leaderboards use it as a row through its labels, rank picture and presence.
class FriendsListCell : public Component {
 public:
  void Describe(Fields& fields) override;

  /// Asks for the row player's profile, which fills the avatar and the rank. `statValue` is shown by a row
  /// that is no friend's.
  void Init(bool isFriendCell, int statValue);
  /// Reads the avatar and the rank from another player's data; what cannot be read counts as absent.
  void ProcessUserData(const std::map<std::string, std::string>& userData);

  void SetOnlineStatus(bool isOnline);
  void SetOnlineStatusLeaderboard(bool isOnline);
  void SetRankImageByID(const tarvocore::PvpRank& rank);
  void SetLastMessage();
  void SetUnreadMessages(int count);
  void SetFriendOrRequest(bool isFriend);
  /// Of a row without chat and challenge, such as a leaderboard's.
  void HideFriendButtons();

  void StartChat();
  void ChallengeToFight();
  void RemoveFriend();
  void AcceptFriendRequest();
  void RejectFriendRequest();
  void OpenPlayerProfile();
  void BgButtonPressed();

  const std::string& PlayFabId() const { return playfabId; }
  void SetPlayFabId(std::string id) { playfabId = std::move(id); }
  void SetParentScreen(FriendScreen* screen);
  Label& NameText() const { return *nameText; }
  Label& RankNumberText() const { return *rankNumberText; }
  Image* Background() const;
  /// Null until the row's avatar has come.
  std::shared_ptr<Sprite> Avatar() const;
  bool IsPlayer() const;
  bool IsFriend() const;

 private:
  void OnProfile(const tarvocore::CloudScriptReply& reply, bool isFriendCell, int statValue);
  void ShowAvatar(const std::string& characterId);
  std::string FriendName() const;

  Handle<Image> AvatarImage;
  Handle<Label> nameText;
  Handle<Image> rankImage;
  Handle<Label> rankNumberText;
  Handle<Button> chatButton;
  Handle<Button> fightChallengeButton;
  Handle<Node> online;
  Handle<Node> OnlineObj;
  Handle<Node> OfflineObj;
  Handle<Node> AcceptButton;
  Handle<Node> RejectButton;
  Handle<Node> ChatBadge;
  Handle<Label> UnreadChats;
  Handle<Node> ProfileButton;
  Handle<Node> RemoveButton;
  /// For the last line while it is unread.
  std::shared_ptr<Font> unreadFont;

  Handle<FriendScreen> parentScreen;
  std::string playfabId;
  std::string currentRankId;
  bool hasAvatar = false;
};

}  // namespace tarvo
