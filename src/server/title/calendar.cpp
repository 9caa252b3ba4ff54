/*
 * Derives seasons and events from fixed settings and a given time, and stores nothing about what
 * is running. SetSeasons must come before the season queries, which go through Locate: it counts
 * cadences from the first season's start or from an operator's change. EndingTerm and EndingSeason
 * only build such a change, which takes effect when the caller passes it back in.
 */
#include "server/title/calendar.h"

#include <fmt/core.h>

#include <algorithm>

namespace tarvo {

using namespace tarvocore;

void Calendar::SetSeasons(CurrentSeasonTitleData first, int count) {
  const auto start = DateTime::Parse(first.CurrentSeason);
  const Cadence& cadence = first.ExpectedCadence;
  if (!start) throw std::invalid_argument("CurrentSeason must be the date on which the first season starts");
  if (first.MaxTerms < 1) throw std::invalid_argument("MaxTerms must be at least 1");
  // Locate steps forward by this cadence until it passes the present, so an empty one would keep
  // its loop from ending.
  if (cadence.months < 0 || cadence.days < 0 || (cadence.months == 0 && cadence.days == 0)) {
    throw std::invalid_argument("ExpectedCadence must be at least a day");
  }
  firstSeason = std::move(first);
  firstSeasonStart = *start;
  seasonCount = count;
}

void Calendar::SetEvents(const std::vector<GameEvent>& events) {
  for (const GameEvent& event : events) {
    if (event.TypeOfEvent != GameEventType::WORLDTOUR) {
      fixedEvents.push_back(event);
      continue;
    }
    // EventsAt divides by the length of the cycle, which this keeps above zero.
    if (event.EndTime <= event.StartTime) throw std::invalid_argument(event.Id + " ends before it starts");
    tourCycle.push_back(event);
    cycleStart = std::min(cycleStart, event.StartTime);
    cycleEnd = std::max(cycleEnd, event.EndTime);
  }
}

CurrentSeasonTitleData Calendar::SeasonAt(DateTime now, const std::optional<SeasonChange>& change) const {
  return Locate(now, change).Season;
}

SeasonChange Calendar::EndingTerm(DateTime now, const std::optional<SeasonChange>& change) const {
  const Located at = Locate(now, change);
  // Terms count from 0: with MaxTerms 3, term 2 is the last, and ending it starts the next season.
  // Otherwise the season keeps its start and number.
  if (at.Season.CurrentTerm + 1 >= at.Season.MaxTerms) return EndingSeason(now, change);
  return {.Start = *DateTime::Parse(at.Season.CurrentSeason),
          .Number = at.Number,
          .Term = at.Season.CurrentTerm + 1,
          .PreviousSeason = at.Season.PreviousSeason};
}

SeasonChange Calendar::EndingSeason(DateTime now, const std::optional<SeasonChange>& change) const {
  const Located at = Locate(now, change);
  // A season's id is its start as text, so the start keeps to whole seconds.
  return {.Start = DateTime::FromUnixSeconds(now.UnixSeconds()),
          .Number = at.Number + 1,
          .PreviousSeason = at.Season.CurrentSeason};
}

Calendar::Located Calendar::Locate(DateTime now, const std::optional<SeasonChange>& change) const {
  const bool changed = change && change->Start <= now;
  const DateTime origin = changed ? change->Start : firstSeasonStart;
  const auto startOf = [&](int number) { return firstSeason.ExpectedCadence.After(origin, number); };
  int number = 0;
  // Before the first season starts, this stays at 0 and that season is given already.
  while (startOf(number + 1) <= now)
    ++number;
  const bool inChangedSeason = changed && number == 0;

  Located at{.Number = (changed ? change->Number : 0) + number, .Season = firstSeason};
  CurrentSeasonTitleData& season = at.Season;
  season.PreviousSeason = inChangedSeason ? change->PreviousSeason : startOf(number - 1).ToString();
  season.CurrentSeason = startOf(number).ToString();
  season.EndTime = startOf(number + 1).ToString();
  // Numbers go on across a change: two cadences after a change to number 5, number 7 has index 3
  // in a list of 4.
  season.SeasonIndex = at.Number % seasonCount;
  season.CurrentTerm = 0;
  while (*season.GetTermEndTime(season.CurrentTerm) <= now)
    ++season.CurrentTerm;
  // The clock may overtake the operator's term: after a change to term 1, the clock's term 0 gives
  // 1 and its term 2 gives 2.
  if (inChangedSeason) season.CurrentTerm = std::clamp(change->Term, season.CurrentTerm, season.MaxTerms - 1);
  return at;
}

std::vector<GameEvent> Calendar::EventsAt(DateTime now) const {
  std::vector<GameEvent> events = fixedEvents;
  if (tourCycle.empty()) return events;

  const TimeSpan length = cycleEnd - cycleStart;
  // With a cycle of 10 days, 25 days in is cycle 2, and cycles 1 to 3 are listed. A time before
  // the first start counts as cycle 0.
  const std::int64_t current = std::max<std::int64_t>((now - cycleStart) / length, 0);
  for (std::int64_t cycle = std::max<std::int64_t>(current - 1, 0); cycle <= current + 1; ++cycle) {
    for (GameEvent event : tourCycle) {
      event.Id = fmt::format("{}_{}", event.Id, cycle);
      event.StartTime += length * cycle;
      event.EndTime += length * cycle;
      events.push_back(std::move(event));
    }
  }
  return events;
}

std::optional<GameEvent> Calendar::TourEventAt(DateTime now) const {
  for (GameEvent& event : EventsAt(now)) {
    if (event.TypeOfEvent == GameEventType::WORLDTOUR && event.ContainsTime(now)) return std::move(event);
  }
  return std::nullopt;
}

}  // namespace tarvo
