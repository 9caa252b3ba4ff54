#pragma once

#include <array>
#include <map>

#include "core/combat/skill_id.h"
#include "core/data/constants.h"
#include "core/data/game_outcome.h"
#include "game/backend/analytics/tarvo_event_type.h"
#include "game/shell/singleton.h"

namespace tarvocore {
class CharacterDatabaseElement;
struct PlayerLoadout;
struct Reward;
enum class WorldTourRefreshType;
}  // namespace tarvocore

namespace tarvo {

class FPSAnalytics;

/// The one front through which the game reports what the player does, with the timers, counters and samples
/// that the reports sum up. Nothing here fails or answers. Main thread only.
class TarvoEvent : public LazySingleton<TarvoEvent> {
 public:
  using Text = const std::string&;

  /// One side of a match; a support may be null.
  struct Team {
    const tarvocore::CharacterDatabaseElement* Character = nullptr;
    const tarvocore::CharacterDatabaseElement* Support1 = nullptr;
    const tarvocore::CharacterDatabaseElement* Support2 = nullptr;
    /// The main character's level; 0 without one.
    int Level = 0;
  };

  /// How the first player stood as the match began.
  struct Standing {
    std::string Rank;
    int RankPoints = 0;
    /// -1 when unknown.
    float MMR = -1;
  };

  /// What the game-over message tells, who played, and how the first player stood.
  struct GameOver {
    tarvocore::GameOutcome Outcome = tarvocore::GameOutcome::None;
    Team Player1 = {};
    Team Player2 = {};
    int WinningGemCount = 0;
    int LosingGemCount = 0;
    /// The index of the player who overstacked first, or -1.
    int FirstPlayerToClearBoard = -1;
    float GameTime = 0;
    int WinningCounterCount = 0;
    int LosingCounterCount = 0;
    Standing Player1Standing = {};
  };

  /// A sample list takes no more once it is longer than this.
  static constexpr std::size_t MAX_ARRAY_SIZE = 100;

  /// Set by the tracker when it starts.
  Handle<FPSAnalytics> FPSTracker;

  /// Whole seconds since then, on the device's clock.
  static int GetSecondsFromCurrentTime(DateTime start);

  // The session: from one pause or resume to the next.

  void InitTarvoEvents();
  void LogTagEvent(TarvoEventType eventType);
  /// Battle screens are left out: their arena is tagged instead.
  void TagScreen(Text screenName);
  void SetPlayFabDisplayName(Text name);
  void SetPlayfabTitleID(Text name);
  void LogGotToSplashScreen();
  /// Once in a session.
  void LogGotToMainMenu(Text currentRank);
  void LogSessionEnd(Text screenName);
  /// A package was downloaded, or with no bytes, loaded.
  void AssetBundleFinished(Text url, std::int64_t totalBytes);
  void LogAssetBundlesDownloaded(float downloadTime);
  void TrackFrameRate(float avgFPS, int percentageUnderTarget);
  void TrackBatteryEvent(const std::map<std::string, int>& screenCounts, float totalTime);

  // Progress and spending

  void LogGachaOpened(Text rarity, Text source, Text rank);
  void LogReceivedInGameCurrency(Text currencyCode, int amount, Text source, Text itemID);
  /// Reports the hard and the soft currency among the rewards.
  void CheckForReceivedCurrency(const std::vector<tarvocore::Reward>& rewards, Text rewardSource,
                                Text itemID);
  void LogRankEvent(bool upDown, Text newRank);
  void LogPlayerProfileScreen(bool isOwnProfile, bool isFriend);
  void LogPurchaseItem(Text itemID, Text storeID, Text currency, int price, Text rank);
  void LogPurchaseCurrency(Text itemID, Text itemName, double itemPrice, Text currency);
  void LogTutorialEvent(Text eventName, int eventNumber);
  void LogWorldTourChanged(Text worldTourID, int cp);
  void LogLevelUpSkill(Text charID, Text skillID, int skillLevel);
  void LogLevelUpCharacter(Text charID, int charLevel);
  void LogUnlockCharacter(Text charID);
  void LogUnlockCostume(Text characterId, Text skinId, int colorId, Text source);
  void LogWorldTourEventCompleted(int mpEarned, int totalMP);
  void LogSeasonEndEvent(int pointsAtSeasonEnd);
  void LogMissonReplaced(tarvocore::WorldTourRefreshType refreshType, int cost);
  /// An empty name or id is left out.
  void LogImpression(Text displayname, Text itemId, Text source);

  // Attribution and app events

  void LogPlayFabLogin();
  void LogTutorialsCompleted();
  void LogPurchaseSuccess(Text item_id, Text currency, double price);
  void LogUnknownCurrencyPurchase(Text currencyCode, Text itemID, Text price);

  // Matches

  void LogMatchMakingStarted();
  void LogMatchmakingCancelled();
  void StopMatchfoundTimer();
  void LogMatchFound(Text rank, int rankPoints, int delta);
  void LogLocalGameStarted();
  void LogGameStarted();
  /// Ignores a player or a skill that does not exist.
  void TrackSkillUsage(int playerID, int skillID);
  void TrackGemRequestSent();
  void TrackGemRequestReceived();
  void LogGameOverEvent(const GameOver& game);
  /// Sends nothing outside the world tour, or without a loadout.
  void LogWorldTourGameOverEvent(tarvocore::GameOutcome outcome, Text tour_id, Text rank, Text difficulty,
                                 const tarvocore::PlayerLoadout* playerLoadout);

 private:
  using Attributes = std::map<std::string, std::string>;
  using SkillCounts = std::array<int, ToIndex(tarvocore::SkillID::Count)>;

  static std::string SecondsSince(DateTime start) { return std::to_string(GetSecondsFromCurrentTime(start)); }
  static std::string TextOf(bool flag) { return flag ? "True" : "False"; }

  void TrackGameStartAttribution();
  void LogPvpOutcome(bool won, Text rank, int rankPoints, float mmr);

  DateTime AppOpenedTime = Time::UtcNow();
  DateTime StartofGameTime = AppOpenedTime;
  DateTime MatchmakingStartedTime = AppOpenedTime;
  DateTime GameBeginLoadingTime = AppOpenedTime;
  DateTime GemDelaySendTime = AppOpenedTime;
  std::string currentScreen;
  int numBundlesDownloaded = 0;
  int totalBundles = 0;
  std::int64_t runningBundleSize = 0;
  bool SentGotToMainMenuEvent = false;
  std::array<SkillCounts, tarvocore::PlayerIndex::numPlayers> SkillUsage{};
  std::vector<double> BatteryTimes;
  std::vector<double> FrameRateUIAvg;
  std::vector<double> FrameRateGameplayAvg;
  std::vector<double> GemDelayTimes;
  std::string MatchmakingTime;
};

}  // namespace tarvo
