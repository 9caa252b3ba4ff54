#pragma once

#include "core/progression/season.h"
#include "core/progression/title_records.h"

namespace tarvo {

/// Works out the running season and tour event from the clock, so that neither ever runs out.
class Calendar {
 public:
  /// `firstSeason` gives the start, terms and cadence; `seasonCount` is the length of the season list.
  /// Throws `std::invalid_argument` when they cannot roll on.
  void SetSeasons(tarvocore::CurrentSeasonTitleData firstSeason, int seasonCount);
  /// The tour events among them repeat as a cycle, from the first start to the last end.
  void SetEvents(const std::vector<tarvocore::GameEvent>& events);

  tarvocore::CurrentSeasonTitleData SeasonAt(DateTime now) const;
  /// The other events, and the tour events of the last, this and the next cycle: a game keeps the list for
  /// its whole run, and looks up the event that the player last took part in.
  std::vector<tarvocore::GameEvent> EventsAt(DateTime now) const;
  std::optional<tarvocore::GameEvent> TourEventAt(DateTime now) const;

 private:
  tarvocore::CurrentSeasonTitleData firstSeason;
  DateTime firstSeasonStart;
  int seasonCount = 1;

  std::vector<tarvocore::GameEvent> fixedEvents;
  std::vector<tarvocore::GameEvent> tourCycle;
  DateTime cycleStart = DateTime::MaxValue();
  DateTime cycleEnd;
};

}  // namespace tarvo
