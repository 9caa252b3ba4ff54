#include "server/backend.h"

#include <algorithm>
#include <cstdlib>

#include "base/files.h"
#include "base/strings.h"
#include "server/accounts/secrets.h"
#include "server/api/request.h"
#include "server/match/search_table.h"
#include "server/online/battle_registry.h"
#include "server/online/ranked_meetings.h"
#include "server/title/first_start.h"

namespace tarvo {
namespace {

namespace fs = std::filesystem;

constexpr std::chrono::days ANSWER_LIFETIME{1};
constexpr std::chrono::days PLAYER_EVENT_LIFETIME{30};
// Counted from the end of the rest that the last wrong password brought.
constexpr std::chrono::days LOGIN_FAILURE_LIFETIME{1};

// Answers are forgotten a day after they were given, but their horizon moves on no more than this many times
// as far as each process's own time has run on since it last moved it: a clock that jumps ahead then forgets
// them within an hour at the least, not at once, and a player whose answer was lost in the jump and who sends
// the request again is not paid twice. After a server was stopped for a while, the horizon catches up as
// fast.
constexpr double ANSWER_HORIZON_PACE = 24;
constexpr int THE_HORIZON = 1;

/// Forgets the answers given a `lifetime` before `now`, or before where the horizon stood moved on by `pace`
/// times `secondsSinceLast`, whichever comes first; a clock that goes back moves the horizon back with it, so
/// that nothing that it answers next is forgotten early. The first time, as after an upgrade, the horizon is
/// a `lifetime` before the newest answer, if that is earlier: it was given before any jump that came since.
void ForgetOldAnswers(Sql& sql, DateTime now, std::chrono::seconds lifetime, double secondsSinceLast) {
  std::int64_t horizon = (now - lifetime).UnixSeconds();
  if (const auto row = sql.Row("SELECT forgotten_before FROM answer_horizon WHERE id = ?", {THE_HORIZON})) {
    const auto reach = static_cast<std::int64_t>(ANSWER_HORIZON_PACE * std::max(0.0, secondsSinceLast));
    horizon = std::min(horizon, row->Int64(0) + reach);
  } else if (const auto newest = sql.Row("SELECT COUNT(*), MAX(created) FROM answers");
             newest->Int64(0) > 0) {
    horizon = std::min(horizon, newest->Int64(1) - lifetime.count());
  }
  sql.Run(
      "INSERT INTO answer_horizon (id, forgotten_before) VALUES (?, ?) "
      "ON CONFLICT (id) DO UPDATE SET forgotten_before = excluded.forgotten_before",
      {THE_HORIZON, horizon});
  sql.Run("DELETE FROM answers WHERE created < ?", {horizon});
}

/// The database's address, or else the file in the data folder, which the keys need anyway.
std::string PrepareDatabase(const ServerSettings& settings) {
  fs::create_directories(settings.DataDirectory);
  if (!settings.Database.empty()) return settings.Database;
  const fs::path file = settings.DataDirectory / "tarvo.db";
  // Made here so that only its owner can read it; the database's side files take the same mode.
  if (!fs::exists(file)) WriteFileAtomically(file, "", {.Private = true});
  return file;
}

/// The key from the environment, else from its file, which is made on the first run.
std::string LoadKey(const char* variable, const fs::path& file) {
  if (const char* key = std::getenv(variable); key && *key) return key;
  if (!fs::exists(file)) WriteFileAtomically(file, NewSecret(), {.Private = true});
  const std::string key(Trim(ReadFile(file).value_or("")));
  if (key.empty()) throw std::runtime_error(file.string() + " is empty or cannot be read");
  return key;
}

}  // namespace

Backend::Backend(ServerSettings settings, const Clock& clock)
    : Settings(std::move(settings)),
      Title(Settings.TitleDataDirectory),
      Storage(PrepareDatabase(Settings)),
      Throttles(Settings.Limits),
      ContentKey(LoadKey("TARVO_CONTENT_KEY", Settings.DataDirectory / "content.key")),
      AccountKey(LoadKey("TARVO_ACCOUNT_KEY", Settings.DataDirectory / "account.key")),
      StoreKey(LoadKey("TARVO_STORE_KEY", Settings.DataDirectory / "store.key")),
      clock(clock),
      lastForgetting(clock.Elapsed()) {
  Storage.Write([&](Sql& sql) { NoteFirstStart(sql, Now()); });
}

void Backend::ForgetOldRecords() {
  const DateTime now = Now();
  const double elapsed = clock.Elapsed();
  const double sinceLast = elapsed - lastForgetting.exchange(elapsed);
  Storage.Write([&](Sql& sql) {
    sql.Run("DELETE FROM tickets WHERE expires < ?", {now.UnixSeconds()});
    ForgetOldAnswers(sql, now, ANSWER_LIFETIME, sinceLast);
    sql.Run("DELETE FROM change_counts WHERE hour < ?", {ChangeHour(now - ANSWER_LIFETIME)});
    sql.Run("DELETE FROM player_events WHERE created < ?", {(now - PLAYER_EVENT_LIFETIME).UnixSeconds()});
    sql.Run("DELETE FROM login_failures WHERE resting_until < ?",
            {(now - LOGIN_FAILURE_LIFETIME).UnixSeconds()});
    BattleRegistry::ForgetTheSilent(sql, now);
    SearchTable::ForgetTheSilent(sql, now);
    const double meetingSeconds = std::max(RankedMeetings::COUNTED_SECONDS, Settings.Limits.RematchSeconds);
    RankedMeetings::Forget(sql, now - FromSeconds(meetingSeconds));
  });
}

}  // namespace tarvo
