#pragma once

#include "server/storage/sql.h"
#include "server/title/title_data.h"

namespace tarvo {

enum class SeasonPeriod { Term, Season };

/// The season that runs at `now`: the calendar's, after the operator's last change, which the database keeps
/// so that every process of the server sees it at once.
tarvocore::CurrentSeasonTitleData CurrentSeason(Sql& sql, const TitleData& title, DateTime now);

/// Ends the running term or season at `now`, for every player, and answers the season that runs from then.
tarvocore::CurrentSeasonTitleData EndSeasonPeriod(Sql& sql, const TitleData& title, DateTime now,
                                                  SeasonPeriod period);

}  // namespace tarvo
