#pragma once

#include "core/data/pvp_rank.h"
#include "core/progression/backend_api.h"
#include "engine/localization/localization.h"
#include "engine/scene/maths.h"
#include "game/backend/session/login_results.h"
#include "game/shell/screens/tarvo_screen.h"

namespace tarvo {

class Button;
class Image;
class Label;
class LoadoutElementSlot;
class LoadoutWidget;
class Sprite;

/// One player's profile: name, portrait, presence, ranks and points, wins and characters, the team in front
/// of the player's arena, and the buttons that fit the two players' relation. Its one option is the shown
/// player's backend id; without it, the player's own profile shows. Another player's data is read as
/// untrusted: what does not read, or names nothing the game knows, counts as absent.
class PlayerProfileScreen : public TarvoScreen, public ParameterProvider {
 public:
  /// Told when the profile could not be read.
  static constexpr const char* LOAD_FAILED = "IDS_TARVO_D01_UI_FRIEND_PROFILE_LOAD_FAILED";
  enum class PlayerProfileTypes { self, friend_, nonfriend };
  enum class FriendRequestTypes { Incoming, Outgoing, NotRequested };

  struct CharacterData {
    std::string CharacterId;
    std::string SkinId;
    int ColorIndex = 0;

    void Clear() { *this = {}; }
  };

  void Describe(Fields& fields) override;
  void Unload() override;
  std::optional<std::string> GetParameterValue(const std::string& parameter) override;

  void Exposed_RequestFriend();
  void Exposed_AcceptFriendRequest();
  void Exposed_RejectFriendRequest();
  void Exposed_CancelFriendRequest();
  void Exposed_ChallengeFriend();
  void Exposed_RemoveFriend();
  void Exposed_ShowLeaderboardUI();

  bool IsSelf() const { return profileType == PlayerProfileTypes::self; }
  bool IsFriend() const { return profileType == PlayerProfileTypes::friend_; }
  bool IsNonFriend() const { return profileType == PlayerProfileTypes::nonfriend; }
  FriendRequestTypes RequestType() const { return requestType; }
  int CharactersUnlocked() const { return charactersUnlocked; }
  int CharactersAtMaxLevel() const { return charactersAtMaxLevel; }
  const CharacterData& MainCharacter() const { return mainChar; }

 protected:
  Routine Init(ScreenOptions options) override;
  void OnStart() override;

 private:
  void ResetShownData();
  Routine ReloadFriendLists();
  /// Reads the profile and, once it has come, shows it.
  Routine LoadProfile();
  /// After a failed read: to read it again, or to leave.
  Routine OfferReload();
  /// False, with nothing taken, for a refusal or an unreadable profile.
  bool OnProfile(const tarvocore::CloudScriptReply& reply);
  void ProcessUserData(const std::map<std::string, std::string>& userData);
  void ReadLoadout(const std::string& text);
  void CountCharacters(const std::string& text);
  void ProcessStatistics(const std::vector<tarvocore::StatisticValue>& statistics);
  void ShowLoadout();
  void ShowRanks();
  void ShowTexts();
  void HandleOnlineStatusChanged(const std::string& userKey, bool isOnline);
  void SetOnlineStatus(bool isOnline);
  void UpdateButtonPanel();
  void SetNonFriendButtonsActiveState(bool active);
  void SetFriendButtonsActiveState(bool active);
  /// False, doing nothing, while another is under way.
  bool BeginRequest();
  void EndRequest(const OptionalError& error);
  std::string StatLine(const char* term, int value) const;

  Handle<LoadoutWidget> loadoutWidgetPrefab;
  Handle<Label> playerNameText;
  Handle<Label> rankedWinsText;
  Handle<Label> charactersUnlockedText;
  Handle<Label> maxLevelCharactersText;
  Handle<Label> currentPointsText;
  Handle<Label> currentRankingText;
  Handle<Label> highestPointsText;
  Handle<Label> highestRankingText;
  Color statValueColor{1, 0.922f, 0.016f, 1};
  Handle<Image> avatarImage;
  Handle<Image> onlineIndicator;
  Handle<Image> currentRankImage;
  Handle<Image> highestRankImage;
  std::shared_ptr<Sprite> onlineSprite;
  std::shared_ptr<Sprite> offlineSprite;
  Handle<Node> addFriendButton;
  Handle<Node> cancelFriendRequestButton;
  Handle<Node> acceptFriendRequestButton;
  Handle<Node> rejectFriendRequestButton;
  Handle<Button> challengeButton;
  Handle<Node> unfriendButton;
  Handle<Node> otherPlayerButtonPanel;
  Handle<Node> selfButtonPanel;
  std::vector<Handle<Button>> processingRequestButtonGroup;

  std::string playfabId;
  std::string username;
  int wins = 0;
  int charactersUnlocked = 0;
  int charactersAtMaxLevel = 0;
  int currentRankPoints = 0;
  int highestRankPoints = 0;
  std::string currentRankId;
  std::string highestRankId;
  const tarvocore::PvpRank* currentRank = nullptr;
  const tarvocore::PvpRank* highestRank = nullptr;
  CharacterData mainChar;
  CharacterData support1Char;
  CharacterData support2Char;
  std::string selectedArena;
  bool processingRequest = false;
  bool profileAnswered = false;
  bool profileLoaded = false;
  PlayerProfileTypes profileType = PlayerProfileTypes::self;
  FriendRequestTypes requestType = FriendRequestTypes::NotRequested;
};

}  // namespace tarvo
