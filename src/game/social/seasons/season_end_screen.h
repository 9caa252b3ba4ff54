#pragma once

#include "core/data/pvp_rank.h"
#include "core/progression/reward.h"
#include "game/shell/screens/tarvo_screen.h"

namespace tarvo {

class Animator;
class GachaRewardsScreen;
class Image;
class Label;
class RankIcon;
class TarvoProgressBar;

/// What an ended term or season earned: the rank and points reached, a points reset for the ranks that
/// demote at a season's end, and the chest with its rewards. Its options are the points, whether the whole
/// season ended, the rewards and the rank's position; its opener sets what happens when it closes.
class SeasonEndScreen : public TarvoScreen {
 public:
  static constexpr const char* SEASON_COMPLETE_TERM = "IDS_TARVO_D01_UI_SEASON_END_SEASON_COMPLETE_DESC";
  static constexpr const char* SEASON_PROGRESS_TERM = "IDS_TARVO_D01_UI_SEASON_END_SEASON_PROGRESS_DESC";
  static constexpr const char* SEASON_TITLE_TERM = "IDS_TARVO_D01_UI_SEASON_END_SEASON_TITLE";
  static constexpr const char* TERM_TITLE_TERM = "IDS_TARVO_D01_UI_SEASON_END_TITLE";
  /// "{0} chest", by the rank's name.
  static constexpr const char* RANK_CHEST_TERM = "IDS_TARVO_D01_UI_PVP_SEASON_CHEST_TITLE";

  void Describe(Fields& fields) override;
  void Unload() override;

  /// Opens the chest, then hands out its rewards; taps in between go to the chest.
  void ShowGachaRewards();

  bool IsSeasonEnd() const { return isSeasonEnd; }
  const tarvocore::PvpRank& CurrentRank() const { return *currentRank; }
  float RankPercent() const { return rankPercent; }

 protected:
  Routine Init(ScreenOptions options) override;
  void OnStart() override;

 private:
  Routine Intro();
  Routine PlayAnimation(Handle<Animator> animator);
  Routine AnimatePointsReset();
  void ShowProgress(int points, int outOf);

  Handle<Label> PlayerNameText;
  Handle<RankIcon> PlayerRankIcon;
  Handle<Label> PlayerRankLabel;
  Handle<Label> RankProgressText;
  Handle<TarvoProgressBar> RankProgressBar;
  Handle<Image> RankIconShadow;
  Handle<Label> UpdateText;
  Handle<Node> PlayerInfoGroup;
  Handle<Animator> SeasonEndIntro;
  Handle<Animator> RankIconAndName;
  std::string GachaName;
  float WaitTimeAfterBarAnimation = 0.5f;
  float resetSeconds = 1;
  Handle<Node> tapPrompt;
  /// What ended, over the intro and again over the chest, which also names the rank whose chest it is.
  Handle<Label> introTitle;
  Handle<Node> chestCaption;
  Handle<Label> chestTitle;
  Handle<Label> chestRankText;

  const tarvocore::PvpRank* currentRank = nullptr;
  const tarvocore::PvpRank* nextRank = nullptr;
  Handle<Node> gachaTemplate;
  bool gachaTemplatesLoaded = false;
  Handle<GachaRewardsScreen> gachaRewardsScreen;
  bool openingChest = false;
  std::vector<tarvocore::Reward> rewards;
  bool rewardsShown = false;
  float rankPercent = 0;
  bool isSeasonEnd = false;
};

}  // namespace tarvo
