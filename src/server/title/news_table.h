#pragma once

#include <optional>

#include "core/progression/backend_api.h"
#include "core/progression/season.h"

namespace tarvo {

/// An entry of "server/News". It is dated by `Timestamp`, for news written for a day, or else by
/// `HoursIntoTerm`: that many hours after the start of the term in which the backend first started, but no
/// later than that first start, so that the news that ship with the game are as new as the server.
struct NewsEntry {
  std::optional<DateTime> Timestamp;
  std::optional<double> HoursIntoTerm;
  std::string NewsId;
  std::string Title;
  std::string Body;

  void Describe(Fields& fields);
};

/// The title news of "server/News", constant once made. Owned by `TitleData`.
class NewsTable {
 public:
  NewsTable() = default;
  /// Throws `std::invalid_argument`, naming the entry, for one that has no date, or two.
  explicit NewsTable(std::vector<NewsEntry> entries);

  /// The news dated up to `now`, newest first, with those of the same date in the order of the file.
  /// `firstStart` is when the backend first started and `season` the season that ran then.
  std::vector<tarvocore::TitleNewsItem> At(DateTime now, DateTime firstStart,
                                           const tarvocore::CurrentSeasonTitleData& season) const;

 private:
  std::vector<NewsEntry> entries;
};

}  // namespace tarvo
