#pragma once

#include <deque>
#include <optional>

#include "core/progression/backend_keys.h"
#include "core/progression/collection.h"
#include "core/progression/friend_records.h"
#include "core/progression/season.h"
#include "core/progression/world_tour.h"
#include "game/backend/badges/badge_manager.h"
#include "game/backend/player/completed_tutorial.h"
#include "game/backend/player/friend_data.h"
#include "game/backend/session/login_results.h"
#include "game/shell/singleton.h"
#include "services/backend_client.h"

namespace tarvocore {
class Player;
}

namespace tarvo {

class FortuneWheel;

/// The state of the player who is logged in, with an event for each kind of change. It lives in the boot
/// scene for the whole run. Each topic below has its own source file.
///
/// The backend decides; what changes here without a request only mirrors it, so that screens need not wait.
/// Replies replace records whole: keep ids, not pointers, and read again after an event. An operation that
/// asks the backend ends in one of its callbacks, on a later frame; any callback may be empty.
class PlayFabUserData : public Singleton<PlayFabUserData> {
 public:
  using Action = std::function<void()>;
  using Statistics = std::vector<tarvocore::StatisticValue>;
  using TourPtr = std::shared_ptr<tarvocore::Tour>;
  using TourStateCallback = std::function<void(const tarvocore::WorldTourEventInfo&)>;
  using TourEventChangeCallback = std::function<void(int prevCP, int maxCP, int rewardCount)>;
  using NextRewardCallback =
      std::function<void(bool moreRewards, const std::optional<tarvocore::WorldTourReward>& reward)>;
  using SeasonResultCallback = std::function<void(int rankIndex, int points, bool seasonComplete,
                                                  const std::optional<std::vector<tarvocore::Reward>>&)>;

  static constexpr const char* WINS_STATISTICS_NAME = tarvocore::WinsPlayFabKey;
  static constexpr const char* MAX_DAMAGE_STATISTICS_NAME = tarvocore::MAX_DAMAGE_STATISTICS_NAME;
  static constexpr const char* SEEN_BADGES_PREFS_KEY = "CHARACTERBADGESSEEN";
  static constexpr const char* SEEN_SCREEN_BADGES_PREFS_KEY = "SCREENBADGESSEEN";
  static constexpr const char* SEEN_SKILL_BADGES_PREFS_KEY = "SKILLBADGESEEN";
  static constexpr const char* WORLD_TOUR_EVENT_CACHE_KEY = "DebugWorldTourEvent";
  static constexpr const char* WORLD_TOUR_TOURS_CACHE_KEY = "DebugWorldTourTours";
  static constexpr const char* ACTIVE_TOUR_ID_PREF_KEY = "ActiveTourId";
  static constexpr const char* defaultAvatar = "PlayerAvatar";
  static constexpr const char* defaultTitle = "";
  static constexpr const char* defaultCountry = "ca";

  Event<> onPlayerDataChanged;
  Event<> onPlayerSegmentsChanged;
  Event<> onFriendsChanged;
  Event<> onFriendRequestsChanged;
  Event<> onPlayerCharactersChanged;
  /// The currency's code and its new balance.
  Event<const std::string&, int> onPlayerVirtualCurrencyChanged;
  /// The old rank and the new one.
  Event<const tarvocore::PvpRank&, const tarvocore::PvpRank&> onPlayerRankChanged;
  /// Old and new experience, old and new level. Players have no level, so it is never raised.
  Event<int, int, int, int> onPlayerLevelChanged;
  Event<> onActiveLoadoutChanged;
  /// Once the backend has stored the choice.
  Event<> onSelectedArenaChanged;

  // The combined read, and the keys that the game writes

  std::string Avatar = defaultAvatar;
  std::string Title = defaultTitle;
  std::string Country = defaultCountry;
  std::string Language;
  std::vector<std::string> ClaimedTutorialRewards;
  DateTime LastSeasonGameTime;

  /// Reads currencies, user data and statistics. Title data must be loaded. A failure changes nothing.
  void UpdatePlayerInfo(Action onLoadSuccess = {}, Action onLoadFailure = {});
  /// Stores `toSave` as the user data `key`.
  void UpdatePlayerInfo(std::string_view key, const Json& toSave);
  /// Keeps nothing of what it reads: it only raises `onPlayerDataChanged`.
  void UpdatePlayerReadOnlyInfo(Action onSuccess = {}, Action onFailure = {});
  void UpdatePlayerPreviousLoginTime();
  void SetAvatar(const std::string& avatar);
  /// Stores the language of the texts, if it is not the account's.
  void CheckLanguage();
  static void WriteUserData(std::string_view key, std::string value, tarvocore::UserDataPermission permission,
                            Action onSuccess = {},
                            std::function<void(const tarvocore::BackendError&)> onError = {});

  // These setters tell the backend when the value changes, and keep it whatever the answer.

  /// The chosen arena, or the nearest to it that the player has reached.
  std::string SelectedArena() const;
  void SetSelectedArena(const std::string& arenaId);
  bool HasRatedApp() const { return hasRatedApp; }
  void SetHasRatedApp(bool value);
  int NumberOfBattlesCompleted() const { return numberOfBattlesCompleted; }
  void SetNumberOfBattlesCompleted(int value);
  int NumberOfPVPBattlesCompleted() const { return numberOfPVPBattlesCompleted; }
  void SetNumberOfPVPBattlesCompleted(int value);
  DateTime RatingPromptLastShownTime() const { return ratingPromptLastShownTime; }
  void SetRatingPromptLastShownTime(DateTime value);

  bool IsSupportSlot1Unlocked() const;
  bool IsSupportSlot2Unlocked() const;
  std::optional<DateTime> PreviousLoginTime() const { return previousLoginTime; }
  DateTime CurrentLoginTime() const;

  // The account

  /// Empty until the first log-in.
  std::optional<tarvocore::AccountInfo> UserAccountInfo;
  std::vector<std::string> Segments;

  /// The gift that the home screen announces.
  bool ShowStartupGiftPopup = false;
  std::string PopupTitle;
  std::string PopupMessage;
  int Rarity = 0;
  std::vector<tarvocore::Reward> RewardIDs;

  void GetData(PlayFabCallback callback, bool updateDisplayName) {
    GetAccountInfo(std::move(callback), updateDisplayName);
  }
  /// Reads the account, and names the player when asked to or when there is no usable display name.
  void GetAccountInfo(PlayFabCallback callback, bool updateDisplayName);
  void CheckForLoginUpdates();
  bool CheckForLoginPopUp() const { return ShowStartupGiftPopup; }
  /// Has the backend grant the gift. Whoever presents its rewards mirrors them.
  void GrantGiftItems();
  void UpdatePlayerSegments();

  /// The same for one player id on every device.
  static std::string GuestName(std::string_view playerId);

  // Rank, statistics and currencies

  int Points = 0;
  /// -1 for a player who has not been rated.
  float MMR = 0;
  int Wins = 0;
  int MaxDamageDone = 0;
  /// Rank ids.
  std::string CurrentRank;
  std::string HighestRank;
  tarvocore::CurrencyAmounts VirtualCurrencies = {{tarvocore::HardCurrencyPlayFabKey, 0},
                                                  {tarvocore::SoftCurrencyPlayFabKey, 0},
                                                  {tarvocore::TarvoCoinsPlayFabKey, 0},
                                                  {tarvocore::BlankFragmentsPlayFabKey, 0}};

  /// Null before the combined read.
  const tarvocore::PvpRank* CurrentRankData() const;
  /// These three take any player's statistics. An unknown rank starts at 0 points.
  static int GetUsersPoints(const Statistics& statistics, std::string_view rankId);
  static int GetPlayerWins(const Statistics& statistics);
  static int GetPlayerMaxDamage(const Statistics& statistics);
  void UpdateStatistics(Action onUpdateSuccess = {}, Action onFailure = {});
  void UpdateMaxDamageDone(int damageDone, Action onSuccess = {}, Action onFailure = {});
  /// Records a best damage, then reads the statistics again.
  void UpdateDamageDone(int maxDamageDone, Action onUpdateSuccess = {}, Action onFailure = {});
  void AddCachedPoints(int pointsToAdd, bool sendEvent);
  /// The rank follows by one step at most.
  void UpdateCachedPoints(int points, bool sendEvent);

  int HardCurrency() const { return GetCurrencyValue(tarvocore::HardCurrencyPlayFabKey); }
  int SoftCurrency() const { return GetCurrencyValue(tarvocore::SoftCurrencyPlayFabKey); }
  int TarvoCoins() const { return GetCurrencyValue(tarvocore::TarvoCoinsPlayFabKey); }
  int BlankFragments() const { return GetCurrencyValue(tarvocore::BlankFragmentsPlayFabKey); }
  /// A code that is no currency reads as 0, and changing it does nothing.
  int GetCurrencyValue(const std::string& currencyCode) const;
  void UpdateCachedCurrencyValue(const std::string& currencyCode, int newValue);
  /// A negative amount spends.
  void AddAmountOfCurrency(const std::string& currencyCode, int amount, bool sendEvent);
  void SetCurrency(const std::string& currencyCode, int amount, bool sendEvent);
  static std::string MatchClientCurrencyCase(const std::string& currencyCode);

  // Characters, skills and the loadout

  /// Locked ones too. Empty until they are loaded.
  tarvocore::CharacterMap Characters;
  tarvocore::CharacterSkillMap Skills;

  /// Calls back whether or not the load succeeded.
  void LoadPlayerCharacters(Action onLoadFinished = {});
  /// The rules of progress, applied to `Characters` and `Skills`. Use it at once.
  tarvocore::Collection OwnedCollection();
  /// Null without such a record.
  tarvocore::PlayerCharacter* GetPlayerCharacter(const std::string& characterId);
  tarvocore::PlayerCharacterSkill* GetPlayerSkill(const std::string& skillDatabaseId);
  std::string GetCachedSkinForCharacter(const std::string& characterId) const;

  /// With the levels and skills that the characters have now. Null when the player has none.
  tarvocore::PlayerLoadout* ActiveLoadout();
  /// On this device only.
  void SetActiveLoadout(std::optional<tarvocore::PlayerLoadout> loadout);
  /// Saves the line-up and every character's choices, and takes the loadout that the backend keeps.
  void SetPlayerLoadout(const tarvocore::PlayerLoadout& newLoadout, Action onSuccess = {},
                        Action onFailure = {});

  /// These two are true only when the fragments unlock what they belong to.
  bool AddFragmentsToCharacter(const std::string& characterId, int amount);
  bool AddFragmentsToSkill(const std::string& characterId, const std::string& skillId, int amount);
  void UnlockColor(const std::string& characterId, const std::string& skinId, int colorId,
                   const std::string& source);
  void UnlockCostume(const std::string& characterId, const std::string& skinId, const std::string& source);
  /// Answers the backend's record, or null. For an unknown character it does nothing and never answers.
  void LevelUpCharacter(const std::string& characterId,
                        std::function<void(const tarvocore::PlayerCharacter*)> onUpdateFinished);
  void CleanupSkillPurchases();

  // The world tour

  tarvocore::WorldTourEventInfo PlayerWorldTourEventInfo;
  std::optional<tarvocore::TourInfo> TimeLimitedTour;
  /// Granted, and yet to be shown.
  std::optional<tarvocore::WorldTourReward> WorldTourUnclaimedRewards;

  /// `onWorldTourEventChange` comes first when the event has changed, with the figures of the one that ended.
  void LoadWorldTour(TourStateCallback onSuccess, Action onError,
                     TourEventChangeCallback onWorldTourEventChange = {});
  void GetActiveTours(TourStateCallback onSuccess, Action onError,
                      TourEventChangeCallback onWorldTourEventChange = {});
  /// Null when no event runs.
  std::shared_ptr<tarvocore::WorldTourEvent> WorldTourEvent();
  bool IsWorldTourEventCompleted() const;
  /// Empty from the start of a load until it has succeeded.
  const std::vector<TourPtr>& WorldTourTours() const { return worldTourTours; }
  /// The tour whose stage was entered last.
  static std::string ActiveTourId();
  static void SetActiveTourId(std::string_view tourId);
  /// Null when the player no longer holds it.
  TourPtr ActiveTour() const;
  void SaveWorldTour() const;
  /// Without a `currentTour` the new one is added. The caller mirrors the price.
  void ReplaceTour(TourPtr currentTour, tarvocore::WorldTourRefreshType type,
                   std::function<void(TourPtr)> onSuccess,
                   std::function<void(const tarvocore::PurchaseError&)> onFailure);
  void StartTourStage(const TourPtr& selectedTour, Action onSuccess,
                      std::function<void(const std::string& textKey)> onError);
  /// Without an `onFailure`, a failed call answers as if no reward were left.
  void CheckNextReward(NextRewardCallback onSuccess, Action onFailure = {});
  void WorldTourClaimUnclaimedRewards() { WorldTourUnclaimedRewards.reset(); }
  /// The reward tier of the earliest tour finished in this run whose chest has not been shown yet, so that
  /// the chest looks as its map showed it; none once all have been taken.
  std::optional<int> TakeFinishedTourTier();

  // The end of a tour stage or a tutorial match

  /// The result text of the match that has just ended, which the battle waits for.
  Event<const std::string&> onBattleResults;
  /// The reward text of a tutorial match that raised a level.
  Event<const std::string&> onBattleReward;

  bool WaitingForBattleResult = false;
  /// The last result could not be booked, so it earned nothing.
  bool BattleResultFailed = false;

  /// These two are the referee's `onGameFinished`. `onBattleResults` is always raised.
  void FinishTourStage(tarvocore::Player& winner, tarvocore::Player& opponent, bool opponentLeft);
  void FinishTutorialGame(tarvocore::Player& winner, tarvocore::Player& opponent, bool opponentLeft);
  Routine FinishTourStage(TourPtr activeTour, bool won);
  Routine FinishTutorialGameCoroutine(bool isWin);

  // The tutorial and the season

  tarvo::CompletedTutorial CompletedTutorial;
  tarvocore::SeasonPlayerData SeasonPlayerData;

  void SetMainTutorialCompleted(int sequenceIndex, Action onSuccess = {}, Action onFailure = {});
  void SetOnDemandTutorialCompleted(int sequenceIndex, Action onSuccess = {}, Action onFailure = {});
  /// Saves `CompletedTutorial`.
  void SetCompletedTutorial(Action onSuccess = {}, Action onFailure = {});

  static std::optional<tarvocore::CurrentSeasonTitleData> CurrentSeasonData();
  /// `SeasonPlayerData.HasRewards`, for the current season.
  bool HasSeasonRewards() const;
  /// Reads `SeasonPlayerData` anew, which the ranked matches of this session have changed on the backend;
  /// `onDone` follows an answer or a failure, which keeps what was read before.
  void UpdateSeasonPlayerData(Action onDone);
  /// Claims the chest of the oldest ended term. A claim that got no answer is sent again under its own id
  /// by the next one, so the backend, which grants it once, answers both with the same chest.
  void GetEndOfSeasonResult(SeasonResultCallback onSuccess, Action onFailure);

  // Friends and chat history

  /// By backend id; both absent until the first read. `Friends` is empty while it is being read.
  std::optional<std::map<std::string, tarvocore::FriendInfo>> Friends;
  std::optional<std::map<std::string, tarvo::FriendData>> FriendData;
  std::vector<tarvocore::FriendRequest> FriendRequests;
  std::vector<tarvocore::FriendRequest> OutgoingFriendRequests;

  /// The requests and then the friends; the callback is that of `UpdateFriends`.
  void UpdateFriendsList(PlayFabCallback callback = {});
  void UpdateFriendRequests();
  /// A failure raises no event: only the callback hears of it.
  void UpdateFriends(PlayFabCallback callback = {});
  /// Null for anyone who is not a friend.
  tarvo::FriendData* FindFriend(const std::string& playfabId);
  /// Stops and resumes the reports of who is online.
  void ClearFriendsList() const;
  void ReconnectFriendsList() const;
  std::vector<std::string> FriendIds() const;

  bool FriendRequestsContainsUser(std::string_view playfabId) const;
  bool OutgoingFriendRequestsContainsUser(std::string_view playfabId) const;
  static bool SpecifiedFriendRequestListContainsUser(const std::vector<tarvocore::FriendRequest>& requests,
                                                     std::string_view playfabId);

  void AddMessageToChatHistory(const std::string& chatPartner, const std::string& msgSender,
                               const std::string& msg, int isRead);
  void HandlePrivateMessage(const std::string& sender, const std::string& msg,
                            const std::string& channelName);
  /// The text of an offline message, from its pieces between blanks.
  static std::string TurnPrivateMessageIntoString(const std::vector<std::string>& pieces);

  // Badges. The checks and marks are reached through `BadgeManager`.

  std::map<std::string, int> SeenBadges;
  std::map<std::string, int> ScreenSeenBadges;
  std::vector<std::string> SeenSkillBadges;

  void LoadSeenCharacterBadges();
  void LoadScreenSeenBadges();
  void LoadSeenSkillBadges();
  void SaveSeenCharacterBadges() const;
  void SaveScreenSeenBadges() const;
  void SaveSeenSkillBadges() const;

  // The prize wheel

  /// Made on first use; it lives for the session.
  tarvo::FortuneWheel& FortuneWheel();

 private:
  void Start() override;
  void ForgetPreviousPlayer();
  void ChooseDisplayName(const PlayFabCallback& callback);

  void ApplyCombinedInfo(const tarvocore::CombinedInfo& info);
  bool ApplyCurrencies(const tarvocore::CurrencyAmounts& balances);
  bool ApplySettings(const tarvocore::UserDataMap& data);
  void ApplyProfile(const tarvocore::UserDataMap& data);
  void ApplyRank(const tarvocore::UserDataMap& readOnlyData);
  void ApplyStatistics(const Statistics& statistics);
  void ApplyProgress(const tarvocore::CombinedInfo& info);

  /// The season claim that has not been answered yet.
  std::optional<CloudScriptRequest> unansweredSeasonClaim;

  void AdoptTours(const tarvocore::WorldTourEventInfo& info);
  void EndWorldTourEvent(const std::string& eventId, int cp, const TourEventChangeCallback& onChange);
  void BookTourStage(tarvocore::Tour& tour, const tarvocore::WorldTourEventInfo& info);
  Routine BeginBattleResult();
  void EndBattleResult(bool failed);
  void HandOverTutorialRewards(const Json& result);

  void RegisterBadges();
  BadgeReturn BadgeSeasonCheck(const BadgeParameters& parameters);
  BadgeReturn CharacterCheck(const BadgeParameters& parameters);
  BadgeReturn AllCharactersCheck(const BadgeParameters& parameters);
  BadgeReturn ScreenSeenCheck(const BadgeParameters& parameters);
  BadgeReturn SkillCheck(const BadgeParameters& parameters);
  BadgeReturn AllSkillsCheck(const BadgeParameters& parameters);
  BadgeReturn UpgradeCheck(const BadgeParameters& parameters);
  BadgeReturn AllUpgradesCheck(const BadgeParameters& parameters);
  int SumOverCharacters(BadgeReturn (PlayFabUserData::*check)(const BadgeParameters&));
  int MarkCharacterBadgeAsViewed(int levelViewed, const BadgeParameters& parameters);
  int MarkScreenSeenBadgeAsSeen(int levelViewed, const BadgeParameters& parameters);
  int MarkSkillBadgeAsViewed(int levelViewed, const BadgeParameters& parameters);

  std::string ownerId;  // Whose state this is.
  std::optional<tarvocore::PlayerLoadout> activeLoadOut;
  std::string selectedArena;
  bool hasRatedApp = false;
  int numberOfBattlesCompleted = 0;
  int numberOfPVPBattlesCompleted = 0;
  DateTime ratingPromptLastShownTime;
  std::optional<DateTime> previousLoginTime;
  std::shared_ptr<tarvocore::WorldTourEvent> worldTourEvent;
  std::deque<int> finishedTourTiers;
  std::vector<TourPtr> worldTourTours;
  std::shared_ptr<tarvo::FortuneWheel> fortuneWheel;
};

}  // namespace tarvo
