#pragma once

#include "base/date_time.h"
#include "core/progression/fortune_wheel_records.h"
#include "core/progression/reward.h"
#include "core/progression/season.h"
#include "engine/localization/localization.h"
#include "game/shell/screens/tarvo_screen.h"

namespace tarvo {

class AdvancedScrollRect;
class Image;
class Label;
class LoadoutElementSlot;
class LoadoutWidget;
class RankInfoComponent;
class RankParticlesContainer;
class RankProgressObject;

/// The lobby of ranked play: the player's team over the chosen arena, the rank card and the whole ladder,
/// the season's countdown and the prize wheel's state. From here the player looks for an opponent. It also
/// collects the chests of an ended term or season, and shows itself only once its answers are in.
class OnlineMatchScreen : public TarvoScreen, public ParameterProvider {
 public:
  static constexpr const char* COUNTDOWN_FORMAT = "{:02}{}:{:02}{}:{:02}{}:{:02}{}";
  static constexpr const char* NO_COUNTDOWN = "--:--:--:--";
  /// Told when the chest of an ended term could not be claimed.
  static constexpr const char* SEASON_CLAIM_FAILED = "IDS_TARVO_D01_UI_PVPLOBBY_SEASON_CLAIM_FAILED";

  void Describe(Fields& fields) override;
  void Unload() override;
  std::optional<std::string> GetParameterValue(const std::string& parameter) override;

  void SearchForOpponent();
  /// The leaderboard of the player's rank, or of that one.
  void OpenLeaderboard();
  void OpenLeaderboard(const tarvocore::PvpRank& rank);
  /// The season chest of that rank, once the chests are known.
  void OpenRewards(const tarvocore::PvpRank& rank);
  void ShowFriendsList();
  void OpenCharacterSelectionScreen();
  void Exposed_ShowArenaSelector();
  void ShowRecentMatches();
  void Exposed_OnFortuneWheelRefreshButton();
  void Exposed_OnFortuneWheelBowlButton();
  void EnableRankParticle(int rankIndex);
  void DisableRankParticles();
  void OnRewardCloseButton() {}

  /// The season countdown's text at `now`.
  std::string SeasonCountdown(DateTime now) const;
  /// The term's end by the season record, for a lobby that refreshes it then.
  static std::optional<DateTime> TermEnd(const tarvocore::CurrentSeasonTitleData& season);
  int CurrentRankIndex() const { return currentRankIndex; }

 protected:
  Routine Init(ScreenOptions options) override;
  void OnStart() override;
  void OnUpdate() override;

 private:
  // The team
  void InitializeLoadoutWidget();
  void InitializeCharacterSlot(LoadoutElementSlot* slot, const std::string& characterId, Node* infoGroup,
                               Label* levelLabel);
  void OnDescriptionClosed(const std::optional<std::string>& characterId);
  void ShowLevel(Label* label, const std::string& characterId);

  void ShowArenaName();
  void OnArenaSelectorClosed();

  // The ladder
  void InitializeSwipe();

  // The season
  void OnTitleDataChanged();
  void UpdateSeasonCountdown();
  void RefreshSeasonData();
  /// Reads the season's record and the player's unclaimed terms from the backend, which may have ended the
  /// season early, then acts on them; after a failure, on what was read before.
  Routine ReadSeasonAnew();
  void CheckEvents(bool askAgain);
  void OnSeasonEndClaimFailed();
  void OnSeasonEndResult(int rankIndex, int points, bool seasonComplete,
                         const std::optional<std::vector<tarvocore::Reward>>& rewards);
  void StartOnDemandTutorial();

  // The prize wheel
  void RefreshFortuneWheelStatus();
  void UpdateFortuneWheelWidgets(bool force);
  std::string FortuneWheelTimerText();
  void UpdateInfoBoxText();
  Routine ShowErrorMessage(std::string message);

  Handle<LoadoutWidget> loadoutWidgetPrefab;
  Handle<Label> seasonCountdownText;
  Handle<AdvancedScrollRect> RankSwipe;
  Handle<RankInfoComponent> RankInfoReference;
  Handle<RankParticlesContainer> RankParticleHolder;
  Handle<Node> privateServerNotice;
  Handle<TarvoScreen> ArenaSelectScreenPrefab;
  Handle<Label> arenaNameText;
  Handle<Node> FortuneWheelRefreshButton;
  Handle<Label> FortuneWheelClosedText;
  Handle<Label> FortuneWheelOpenText;
  Handle<Label> FortuneWheelTimerText_;
  Handle<Node> FortuneWheelBowlImage;
  Handle<Node> FortuneWheelInfoBox;
  Handle<Label> FortuneWheelInfoBoxText;
  Handle<Node> mainCharacterInfoGroup;
  Handle<Node> support1CharacterInfoGroup;
  Handle<Node> support2CharacterInfoGroup;
  Handle<Label> mainCharacterLevel;
  Handle<Label> support1CharacterLevel;
  Handle<Label> support2CharacterLevel;

  std::optional<std::vector<tarvocore::GachaDefinition>> GachaDefinitions;
  bool gachaDefinitionsAnswered = false;
  int currentRankIndex = -1;
  std::optional<DateTime> SeasonEndTime;
  DateTime NextUpdateTime;
  bool CheckingForRewards = false;
  std::optional<tarvocore::FortuneWheelStatus> fortuneWheelStatus;
  bool refreshingFortuneWheelStatus = false;
  std::optional<tarvocore::CurrentSeasonTitleData> currentSeasonTitleData;
  tarvocore::SeasonPlayerData seasonPlayerData;
  bool refreshingSeasonData = false;
  int seasonReadsOutstanding = 0;
  bool showingSeasonEnd = false;
};

}  // namespace tarvo
