/*
 * Turns the configured news entries into dated news for a given moment. The constructor ensures
 * that each entry has exactly one kind of date, and At relies on this when it reads the hours of
 * an entry without a timestamp.
 */
#include "server/title/news_table.h"

#include <fmt/core.h>

#include <algorithm>
#include <stdexcept>

namespace tarvo {
namespace {

using tarvocore::CurrentSeasonTitleData;
using tarvocore::TitleNewsItem;

using FractionalHours = std::chrono::duration<double, std::chrono::hours::period>;

// A later term starts where the one before it ends, and term 0 starts with its season. `otherwise`
// stands in where that date cannot be had.
DateTime TermStart(const CurrentSeasonTitleData& season, DateTime otherwise) {
  if (season.CurrentTerm > 0) return season.GetTermEndTime(season.CurrentTerm - 1).value_or(otherwise);
  return DateTime::Parse(season.CurrentSeason).value_or(otherwise);
}

}  // namespace

void NewsEntry::Describe(Fields& fields) {
  fields.Optional("Timestamp", Timestamp);
  fields.Optional("HoursIntoTerm", HoursIntoTerm);
  fields.Required("NewsId", NewsId);
  fields.Optional("Title", Title);
  fields.Optional("Body", Body);
}

NewsTable::NewsTable(std::vector<NewsEntry> list) : entries(std::move(list)) {
  for (const NewsEntry& entry : entries) {
    if (entry.Timestamp.has_value() == entry.HoursIntoTerm.has_value()) {
      throw std::invalid_argument(
          fmt::format("{}: needs either a Timestamp or HoursIntoTerm, and not both", entry.NewsId));
    }
    // Written as a negation so that NaN, which compares false with everything, is refused too.
    if (entry.HoursIntoTerm && !(*entry.HoursIntoTerm >= 0)) {
      throw std::invalid_argument(fmt::format("{}: HoursIntoTerm must not be negative", entry.NewsId));
    }
  }
}

std::vector<TitleNewsItem> NewsTable::At(DateTime now, DateTime firstStart,
                                         const CurrentSeasonTitleData& season) const {
  const DateTime termStart = TermStart(season, firstStart);
  std::vector<TitleNewsItem> news;
  for (const NewsEntry& entry : entries) {
    // If the server first started 60 hours into the term, an entry at 24 hours keeps that date,
    // while one at 100 is dated at 60.
    const DateTime date =
        entry.Timestamp
            ? *entry.Timestamp
            : std::min(termStart + std::chrono::round<TimeSpan>(FractionalHours(*entry.HoursIntoTerm)),
                       firstStart);
    if (date <= now) news.push_back({date, entry.NewsId, entry.Title, entry.Body});
  }
  std::ranges::stable_sort(news, std::greater(), &TitleNewsItem::Timestamp);
  return news;
}

}  // namespace tarvo
