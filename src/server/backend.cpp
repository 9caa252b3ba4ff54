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
// The first start after a long pause may find many records to forget at once.
constexpr std::chrono::minutes FORGETTING_ANSWER_BOUND{10};

// Answers are forgotten a day after they were given, but their horizon moves on no more than this many times
// as far as real time has run on since it was moved last: a clock that jumps ahead then forgets them within
// an hour at the least, not at once, and a player whose answer was lost in the jump and who sends the request
// again is not paid twice. After a server was stopped for a while, the horizon catches up as fast.
constexpr double ANSWER_HORIZON_PACE = 24;
constexpr int THE_HORIZON = 1;

/// Where no horizon was kept, as after an upgrade, it begins a `lifetime` before `now`, or before the newest
/// answer if that is earlier: that one was given before any jump that came since.
std::int64_t FirstHorizon(Sql& sql, DateTime now, std::chrono::seconds lifetime) {
  std::int64_t horizon = (now - lifetime).UnixSeconds();
  if (const auto newest = sql.Row("SELECT COUNT(*), MAX(created) FROM answers"); newest->Int64(0) > 0) {
    horizon = std::min(horizon, newest->Int64(1) - lifetime.count());
  }
  return horizon;
}

/// At the start, before this process gives any answer that a clock that has jumped would date after the
/// others, so that the first housekeeping forgets none of those early.
void BeginAnswerHorizon(Sql& sql, DateTime now, std::chrono::seconds lifetime) {
  if (sql.Row("SELECT forgotten_before FROM answer_horizon WHERE id = ?", {THE_HORIZON})) return;
  sql.Run("INSERT INTO answer_horizon (id, forgotten_before) VALUES (?, ?) ON CONFLICT (id) DO NOTHING",
          {THE_HORIZON, FirstHorizon(sql, now, lifetime)});
}

/// Forgets the answers given a `lifetime` before `now`, or before where the horizon stood moved on by the
/// pace for as long as `seen` tells that it has stood there, whichever comes first. Real time is what
/// `elapsed` says, each process's own: a process moves on only a horizon that it has seen stand, so that
/// several that each move it on add up no more than one does. A clock that goes back moves the horizon back
/// with it, so that nothing that it answers next is forgotten early.
void ForgetOldAnswers(Sql& sql, DateTime now, std::chrono::seconds lifetime, HorizonSighting& seen,
                      double elapsed) {
  std::int64_t horizon = (now - lifetime).UnixSeconds();
  if (const auto row = sql.Row("SELECT forgotten_before FROM answer_horizon WHERE id = ?", {THE_HORIZON})) {
    const std::int64_t stored = row->Int64(0);
    if (seen.Horizon != stored) seen = {.Horizon = stored, .Since = elapsed};
    const auto reach = static_cast<std::int64_t>(ANSWER_HORIZON_PACE * std::max(0.0, elapsed - seen.Since));
    horizon = std::min(horizon, stored + reach);
  } else {
    horizon = FirstHorizon(sql, now, lifetime);
  }
  sql.Run(
      "INSERT INTO answer_horizon (id, forgotten_before) VALUES (?, ?) "
      "ON CONFLICT (id) DO UPDATE SET forgotten_before = excluded.forgotten_before",
      {THE_HORIZON, horizon});
  if (seen.Horizon != horizon) seen = {.Horizon = horizon, .Since = elapsed};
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
      Storage(PrepareDatabase(Settings), std::chrono::seconds(Settings.DatabaseSeconds)),
      Throttles(Settings.Limits),
      ContentKey(LoadKey("TARVO_CONTENT_KEY", Settings.DataDirectory / "content.key")),
      AccountKey(LoadKey("TARVO_ACCOUNT_KEY", Settings.DataDirectory / "account.key")),
      StoreKey(LoadKey("TARVO_STORE_KEY", Settings.DataDirectory / "store.key")),
      clock(clock) {
  Storage.Write([&](Sql& sql) {
    NoteFirstStart(sql, Now());
    BeginAnswerHorizon(sql, Now(), ANSWER_LIFETIME);
  });
}

void Backend::ForgetOldRecords() {
  const std::scoped_lock one(forgetting);
  const DateTime now = Now();
  const double elapsed = clock.Elapsed();
  Storage.Write([&](Sql& sql) {
    const Sql::PatientWaits patient(sql, FORGETTING_ANSWER_BOUND);
    sql.Run("DELETE FROM tickets WHERE expires < ?", {now.UnixSeconds()});
    ForgetOldAnswers(sql, now, ANSWER_LIFETIME, horizonSeen, elapsed);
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
