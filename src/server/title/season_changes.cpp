/*
 * Keeps the operator's last season change in the database and applies it to the calendar. Ending a
 * period loads that change, derives the next one from it and saves it in its place, so that later
 * calls to CurrentSeason follow it.
 */
#include "server/title/season_changes.h"

namespace tarvo {
namespace {

std::optional<SeasonChange> LoadChange(Sql& sql) {
  const auto row = sql.Row("SELECT start, number, term, previous_season FROM season_change");
  if (!row) return std::nullopt;
  return SeasonChange{.Start = DateTime::FromUnixSeconds(row->Int64(0)),
                      .Number = row->Int(1),
                      .Term = row->Int(2),
                      .PreviousSeason = row->Text(3)};
}

// Replaces the whole table, as LoadChange reads a row without saying which.
void SaveChange(Sql& sql, const SeasonChange& change) {
  sql.Run("DELETE FROM season_change");
  sql.Run("INSERT INTO season_change (start, number, term, previous_season) VALUES (?, ?, ?, ?)",
          {change.Start.UnixSeconds(), change.Number, change.Term, change.PreviousSeason});
}

}  // namespace

tarvocore::CurrentSeasonTitleData CurrentSeason(Sql& sql, const TitleData& title, DateTime now) {
  return title.Dates.SeasonAt(now, LoadChange(sql));
}

tarvocore::CurrentSeasonTitleData EndSeasonPeriod(Sql& sql, const TitleData& title, DateTime now,
                                                  SeasonPeriod period) {
  const auto last = LoadChange(sql);
  const SeasonChange change =
      period == SeasonPeriod::Term ? title.Dates.EndingTerm(now, last) : title.Dates.EndingSeason(now, last);
  SaveChange(sql, change);
  // The new change starts no later than `now`, so the season returned already reflects it.
  return title.Dates.SeasonAt(now, change);
}

}  // namespace tarvo
