#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "base/date_time.h"

namespace tarvo {

/// The game's local notices, for the moments when the player is away: kept in the profile, each under its
/// id, and shown through the desktop's notification service once due, where one runs. Where none runs they
/// wait, and nothing is lost. There is no push service: nothing is registered anywhere. Main thread only.
class LocalNotifications {
 public:
  struct Notice {
    int Id = 0;
    DateTime Due;
    std::string Title;
    std::string Text;
  };

  /// Replaces the notice of the same id.
  static void Schedule(int id, DateTime due, const std::string& title, const std::string& text);
  /// The notices that wait, by id.
  static std::vector<Notice> Pending();
  /// Shows those that are due at `now`, where a service shows them, and forgets those shown.
  static void ShowDue(DateTime now);
};

}  // namespace tarvo
