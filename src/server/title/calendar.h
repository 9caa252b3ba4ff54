#pragma once

#include "core/progression/season.h"
#include "core/progression/title_records.h"

namespace tarvo {

/// Where an operator moved the seasons on: from `Start`, season `Number` runs from its term `Term`, and the
/// seasons after it follow on from there.
struct SeasonChange {
  DateTime Start;
  int Number = 0;
  int Term = 0;
  std::string PreviousSeason;
};

/// Works out the running season and tour event from the clock, so that neither ever runs out.
class Calendar {
 public:
  /// `firstSeason` gives the start, terms and cadence; `seasonCount` is the length of the season list.
  /// Throws `std::invalid_argument` when they cannot roll on.
  void SetSeasons(tarvocore::CurrentSeasonTitleData firstSeason, int seasonCount);
  /// The tour events among them repeat as a cycle, from the first start to the last end.
  void SetEvents(const std::vector<tarvocore::GameEvent>& events);

  /// `change` is the operator's last, if any.
  tarvocore::CurrentSeasonTitleData SeasonAt(DateTime now,
                                             const std::optional<SeasonChange>& change = {}) const;
  /// The changes that end the running term, or the whole season, at `now`. The last term ends its season.
  SeasonChange EndingTerm(DateTime now, const std::optional<SeasonChange>& change) const;
  SeasonChange EndingSeason(DateTime now, const std::optional<SeasonChange>& change) const;
  /// The other events, and the tour events of the last, this and the next cycle: a game keeps the list for
  /// its whole run, and looks up the event that the player last took part in.
  std::vector<tarvocore::GameEvent> EventsAt(DateTime now) const;
  std::optional<tarvocore::GameEvent> TourEventAt(DateTime now) const;

 private:
  struct Located {
    int Number = 0;
    tarvocore::CurrentSeasonTitleData Season;
  };

  Located Locate(DateTime now, const std::optional<SeasonChange>& change) const;

  tarvocore::CurrentSeasonTitleData firstSeason;
  DateTime firstSeasonStart;
  int seasonCount = 1;

  std::vector<tarvocore::GameEvent> fixedEvents;
  std::vector<tarvocore::GameEvent> tourCycle;
  DateTime cycleStart = DateTime::MaxValue();
  DateTime cycleEnd;
};

}  // namespace tarvo
