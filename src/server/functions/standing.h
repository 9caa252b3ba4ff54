#pragma once

#include "server/accounts/player.h"
#include "server/title/title_data.h"

namespace tarvo {

/// A player's place on the ladder and the season chests that it has earned, within one transaction.
/// Loading it applies the end of any season that has passed; nothing is stored before `Save`.
class Standing {
 public:
  /// How a term in which the player played ranked matches ended, or stands.
  struct TermResult {
    std::string Season;
    int Term = 0;
    int SeasonIndex = 0;
    int RankIndex = 0;
    int Points = 0;

    void Describe(Fields& fields);
  };

  Standing(const Player& player, const TitleData& title, DateTime now);

  const tarvocore::PvpRank& Rank() const { return *rank; }
  const tarvocore::PvpRank& HighestRank() const { return *highestRank; }
  int Points() const { return points; }

  /// Moves the points, by at most one rank, and the rank with them.
  void AddPoints(int change);
  /// Call it after a ranked match's points are added: it earns this term's chest, for the rank now held.
  void NoteRankedMatch();

  /// Takes the oldest term that has ended.
  std::optional<TermResult> TakeEndedTerm();
  /// Whether a taken term was the player's last of a season that is over.
  bool CompletedItsSeason(const TermResult& taken) const;
  /// The terms that are left, as the game knows them.
  tarvocore::SeasonPlayerData Unclaimed() const;

  void Save();
  void SaveIfSeasonChanged();

 private:
  struct Ledger {
    /// The season that the points belong to.
    std::string Season;
    std::vector<TermResult> Terms;

    void Describe(Fields& fields);
  };

  const tarvocore::PvpRank* LoadRank(std::string_view key) const;
  bool HasEnded(const TermResult& term) const;

  Player player;
  const tarvocore::RankLadder& ladder;
  DateTime now;
  tarvocore::CurrentSeasonTitleData season;
  Ledger ledger;
  const tarvocore::PvpRank* storedRank;
  const tarvocore::PvpRank* rank;
  const tarvocore::PvpRank* highestRank;
  int points = 0;
  /// Players join the leaderboard of their rank with their first points or ranked match.
  bool onLeaderboard = false;
  bool seasonChanged = false;
};

}  // namespace tarvo
