#pragma once

#include <optional>

#include "base/date_time.h"
#include "server/storage/sql.h"

namespace tarvo {

/// Keeps `now` as the moment at which this backend first started, unless one is kept already: the first
/// process on a database decides it for all that share it, and a restart changes nothing.
void NoteFirstStart(Sql& sql, DateTime now);

/// Nothing on a database on which no server has started yet.
std::optional<DateTime> FirstStart(Sql& sql);

}  // namespace tarvo
