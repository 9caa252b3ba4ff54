#pragma once

#include <atomic>
#include <functional>

#include "base/clock.h"
#include "server/api/request_throttles.h"
#include "server/server_settings.h"
#include "server/storage/database.h"
#include "server/title/title_data.h"

namespace tarvo {

/// What every role of the server works with. Safe on any thread: all but the database, the throttles and the
/// moment of the last housekeeping is constant.
class Backend {
 public:
  /// Loads and checks the title data, and opens the data folder, making what it lacks. Notes the first start
  /// on its database, from which the news are dated.
  Backend(ServerSettings settings, const Clock& clock);

  DateTime Now() const { return clock.UtcNow() + Settings.ClockOffset; }
  /// Deletes expired tickets, old answers (never faster than real time allows, whatever the clock does), old
  /// player events, old counts of wrong passwords, old ranked meetings, and the battle servers, match servers
  /// and searches that have fallen silent.
  void ForgetOldRecords();

  const ServerSettings Settings;
  const TitleData Title;
  Database Storage;
  RequestThrottles Throttles;
  /// Signs content addresses.
  const std::string ContentKey;
  /// Signs the custom ids that are derived for accounts.
  const std::string AccountKey;
  /// Makes the keys with which the game's own platform store signs each account's receipts.
  const std::string StoreKey;
  /// Where this process's match server listens. Set before the first request.
  int MatchPort = 0;
  /// Told, from any thread, when two players stop being friends, so that chat stops treating them as such.
  /// Set before the first request.
  std::function<void(const std::string& playerId, const std::string& otherId)> OnFriendshipEnded;

 private:
  const Clock& clock;
  /// When, on `clock`'s own time, this process last forgot old records.
  std::atomic<double> lastForgetting;
};

}  // namespace tarvo
