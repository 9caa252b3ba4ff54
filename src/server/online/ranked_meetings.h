#pragma once

#include <set>
#include <string>
#include <utility>

#include "base/date_time.h"
#include "server/storage/sql.h"

namespace tarvo {

/// The ranked results of the last day between each two players, so that two accounts of one player who
/// trade wins earn little by it: their results beyond a few a day earn nothing, and the match server keeps
/// two who have just met apart while others search. Every call runs inside the caller's transaction.
class RankedMeetings {
 public:
  /// Two players' ids, the lesser first.
  using Pair = std::pair<std::string, std::string>;
  /// How far back the results of two players are counted.
  static constexpr double COUNTED_SECONDS = 24 * 60 * 60;

  static Pair Of(const std::string& one, const std::string& other);

  /// Notes a result between the two at `now`, and returns how many they had in the `COUNTED_SECONDS` before.
  /// Results that end together are each counted.
  static int Note(Sql& sql, const std::string& one, const std::string& other, DateTime now);
  /// The pairs that met since `since` of which one player searches and is not yet paired.
  static std::set<Pair> OfSearchers(Sql& sql, DateTime since);
  /// Forgets the meetings before `before`.
  static void Forget(Sql& sql, DateTime before);
};

}  // namespace tarvo
