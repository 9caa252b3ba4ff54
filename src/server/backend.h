#pragma once

#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>

#include "base/clock.h"
#include "server/api/request_throttles.h"
#include "server/server_settings.h"
#include "server/storage/database.h"
#include "server/title/title_data.h"

namespace tarvo {

/// The horizon of kept answers as a process last found or left it in the database, and since when, on its
/// clock's own time, it has stood there.
struct HorizonSighting {
  std::optional<std::int64_t> Horizon;
  double Since = 0;
};

/// What every role of the server works with. Safe on any thread: all but the database, the throttles and what
/// the last housekeeping saw is constant.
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
  std::mutex forgetting;
  HorizonSighting horizonSeen;
};

}  // namespace tarvo
