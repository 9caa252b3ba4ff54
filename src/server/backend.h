#pragma once

#include "base/clock.h"
#include "server/server_settings.h"
#include "server/storage/database.h"
#include "server/title/title_data.h"

namespace tarvo {

/// What every role of the server works with. Safe on any thread: all but the database is constant.
class Backend {
 public:
  /// Loads and checks the title data, and opens the data folder, making what it lacks.
  Backend(ServerSettings settings, const Clock& clock);

  DateTime Now() const { return clock.UtcNow() + Settings.ClockOffset; }
  /// Deletes expired tickets, old answers and old player events.
  void ForgetOldRecords();

  const ServerSettings Settings;
  const TitleData Title;
  Database Storage;
  /// Signs content addresses.
  const std::string ContentKey;
  /// Signs the custom ids that are derived for accounts.
  const std::string AccountKey;
  /// Makes the keys with which the game's own platform store signs each account's receipts.
  const std::string StoreKey;
  /// Where the other roles listen. Set before the first request.
  int MatchPort = 0;
  int BattlePort = 0;

 private:
  const Clock& clock;
};

}  // namespace tarvo
