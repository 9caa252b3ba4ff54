#include "server/title/first_start.h"

namespace tarvo {
namespace {

// The table holds one row, under this key.
constexpr int THE_ROW = 1;

}  // namespace

void NoteFirstStart(Sql& sql, DateTime now) {
  sql.Run("INSERT INTO first_start (id, started) VALUES (?, ?) ON CONFLICT DO NOTHING",
          {THE_ROW, now.UnixSeconds()});
}

std::optional<DateTime> FirstStart(Sql& sql) {
  const auto row = sql.Row("SELECT started FROM first_start WHERE id = ?", {THE_ROW});
  if (!row) return std::nullopt;
  return DateTime::FromUnixSeconds(row->Int64(0));
}

}  // namespace tarvo
