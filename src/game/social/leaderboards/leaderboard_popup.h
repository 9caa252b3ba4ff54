#pragma once

#include "core/data/pvp_rank.h"
#include "core/progression/backend_api.h"
#include "engine/scene/maths.h"
#include "game/shell/screens/tarvo_screen.h"

namespace tarvo {

class AdvancedScrollRect;
class ScrollView;
class FriendsListCell;
class Image;

/// The in-game leaderboard: the top players of one rank, by the statistic named after the rank, with a
/// carousel of rank emblems to pick another. Its option, if any, is the rank to show first.
class LeaderboardPopup : public TarvoScreen {
 public:
  static constexpr int START_POSITION = 0;
  static constexpr int MAX_ENTRIES = 25;
  /// Entries at or below it are no real standing.
  static constexpr int HIDDEN_VALUE = -100;
  static constexpr const char* ARENA_PICTURE_LOAD = "ArenaPicture";

  void Describe(Fields& fields) override;
  void Unload() override;

  void SetCurrentRank(const tarvocore::PvpRank& rank);
  void SetCurrentRank(int rankIndex);
  int ShownRankIndex() const { return shownRankIndex; }
  /// The rows in order; null where a row has gone.
  std::vector<FriendsListCell*> Rows() const;
  bool IsFilling() const { return filling.IsRunning(); }

 protected:
  Routine Init(ScreenOptions options) override;

 private:
  void OnRankChange(int index);
  Routine PopulateLeaderboardForRankIndex(int index);
  void AddRow(const tarvocore::LeaderboardEntry& entry, int position, const tarvocore::PvpRank& rank);
  void ScrollToLeaderboardEntry(int position);
  void HandleOnlineStatusChanged(const std::string& playerId, bool isOnline);

  Handle<ScrollView> leaderboardScrollView;
  Handle<Node> leaderboardContent;
  Handle<FriendsListCell> rowTemplate;
  Handle<AdvancedScrollRect> leaderboardCarousel;
  /// The arena of the rank shown, hidden until its picture has come.
  Handle<Image> arenaBg;
  /// Says that the rank shown has nobody on its board.
  Handle<Node> emptyNotice;
  Color primaryCellColor{1, 1, 1, 1};
  Color playerCellColor{1, 0.76f, 0.28f, 1};
  Color playerCellTextColor{0.11f, 0.09f, 0.22f, 1};
  float cellSpacing = 0;

  RoutineHandle filling;
  std::vector<Handle<FriendsListCell>> rows;
  int shownRankIndex = -1;
};

}  // namespace tarvo
